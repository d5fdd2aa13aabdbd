// The style sheet and the script of the gallery, written beside its pages.
#include "tools/vexalo-lib/gallery_site.h"

// Colours are variables on :root that the dark scheme sets again, so a new one needs a value in
// both. An image takes its width from --w and its ratio from both variables: 88 by 52 is drawn 88
// pixels wide, and shrinks in proportion where the column is narrower, so the page does not jump
// as images load. Strips fix the height instead. The min(100%, ...) in the grids keeps a column
// from being wider than a narrow screen. GALLERY_JS makes elements of the classes search, results,
// more, caption and where, so a name changed here must change there.
const char* const GALLERY_CSS = R"css(:root {
  color-scheme: light dark;
  --paper: #fdfdfb; --ink: #1b1b1b; --muted: #555; --line: #c9c9c4; --tile: #fff;
  --link: #0645ad; --warn: #8a1c00; --focus: #d35400;
}
@media (prefers-color-scheme: dark) {
  :root { --paper: #161615; --ink: #ecebe6; --muted: #b3b2ac; --line: #44443f;
          --tile: #f4f4ef; --link: #8ab4f8; --warn: #ffb199; --focus: #ffa94d; }
}
* { box-sizing: border-box; }
body { margin: 0; background: var(--paper); color: var(--ink);
       font: 1rem/1.45 system-ui, sans-serif; overflow-wrap: anywhere; }
a { color: var(--link); }
:focus-visible { outline: 3px solid var(--focus); outline-offset: 2px; }
/* --w and --h, set on a list or an image, are a picture's size in CSS
   pixels: known before it loads. */
img { image-rendering: pixelated; max-width: 100%; width: calc(var(--w) * 1px);
      aspect-ratio: var(--w) / var(--h); height: auto; background: var(--tile);
      vertical-align: bottom; }
.banner { display: flex; flex-wrap: wrap; gap: .5rem 1.5rem; align-items: center;
          padding: .75rem 1rem; border-bottom: 1px solid var(--line); }
.home { font-weight: bold; }
.search { display: flex; flex-wrap: wrap; gap: .25rem .5rem; align-items: center;
          flex: 1 1 16rem; max-width: 40rem; }
#results[hidden], main[hidden], .more[hidden] { display: none; }
.search input { flex: 1 1 10rem; min-width: 0; font: inherit; padding: .3rem .5rem; }
.needs-script { margin: 0; color: var(--muted); }
main, #results { padding: 0 1rem 2rem; }
h1 { font-size: 1.5rem; }
h2 { font-size: 1.2rem; border-bottom: 1px solid var(--line); }
h3 { font-size: 1rem; margin: 0 0 .25rem; }
.kind, .meta { color: var(--muted); font-weight: normal; }
.meta { margin: 0 0 .5rem; }
.problems { color: var(--warn); font-size: .9rem; padding-left: 1.2rem; }
.libraries, .pictures, .results { list-style: none; padding: 0; margin: 0; display: grid;
  gap: 1rem; grid-template-columns: repeat(auto-fill, minmax(min(100%, 11rem), 1fr)); }
.libraries { grid-template-columns: repeat(auto-fill, minmax(min(100%, 20rem), 1fr)); }
.library { border: 1px solid var(--line); padding: .75rem; min-width: 0; }
.strip { display: flex; flex-wrap: wrap; gap: .25rem; margin: 0; }
.strip img { height: 3rem; width: auto; }
.pictures li, .results li { min-width: 0; text-align: center; }
.pictures li { font-size: .9rem; }
.pictures a, .results a { display: block; padding: .25rem; text-decoration: none; }
.caption, .where { display: block; color: var(--ink); font-size: .9rem; }
.where { color: var(--muted); font-size: .8rem; }
.number { color: var(--muted); }
.more { margin-top: 1rem; font: inherit; }
)css";

// Needs the page's banner and main, and search.js run before it. Typing filters the flat list of
// pictures, hides main and puts the query in the address, from which a reload restores it. The
// blank before each word ties a match to a word's start: " ball" is in " red balloon", " loon" is
// not. Picture 7, "Red balloon!", becomes 007-Red_balloon.png, which must equal the name the
// gallery wrote. move(null, 1) reaches the first result, since indexOf gives -1. Sorting moves the
// existing elements within each place; data-order, taken before any sort, brings the first order
// back.
const char* const GALLERY_JS = R"js((function () {
  "use strict";
  var root = document.body.getAttribute("data-root") || "";
  var SHOWN = 60;  // results drawn at a time; "Show more" draws the next ones

  // A name as the words it holds, in lower case, each after a blank: a word
  // typed matches the start of any of them.
  function folded(text) { return " " + text.toLowerCase().replace(/[^\p{L}\p{N}]+/gu, " "); }

  // A picture's file name as the gallery writes it when search.js gives
  // none: the number as wide as the count's, then the name's runs of ASCII
  // letters, digits, '-' and '_' joined by '_'.
  function fileName(number, digits, name) {
    var text = String(number), safe = name.split(/[^A-Za-z0-9_-]+/).filter(Boolean).join("_");
    while (text.length < digits) text = "0" + text;
    return text + (safe ? "-" + safe : "") + ".png";
  }

  // Every picture once, with its name folded for matching. A library is
  // [folder, path, width, height, pictures]; a picture its name, or
  // [name, width, height, file] when it differs from the library's.
  var pictures = [];
  (window.VEXALO_GALLERY || []).forEach(function (lib) {
    var digits = Math.max(3, String(lib[4].length).length);
    lib[4].forEach(function (p, i) {
      var own = typeof p !== "string", name = own ? p[0] : p;
      pictures.push({ key: folded(name), name: name, number: i + 1, digits: digits,
                      file: own && p[3] ? p[3] : "", w: own ? p[1] : lib[2], h: own ? p[2] : lib[3],
                      slug: lib[0], library: lib[1] });
    });
  });

  function words(query) {
    return folded(query).split(" ").filter(function (w) { return w.length > 0; })
      .map(function (w) { return " " + w; });
  }

  function matches(query) {
    var ws = words(query), found = [];
    if (ws.length === 0) return found;
    for (var i = 0; i < pictures.length; i++) {
      var key = pictures[i].key, all = true;
      for (var j = 0; j < ws.length && all; j++) all = key.indexOf(ws[j]) >= 0;
      if (all) found.push(pictures[i]);
    }
    return found;
  }

  function element(tag, cls, text) {
    var e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  function result(p) {
    var file = p.file || fileName(p.number, p.digits, p.name);
    var folder = root + "lib/" + p.slug + "/";
    var li = element("li"), a = element("a");
    a.href = folder + file;
    var img = element("img");
    img.loading = "lazy";
    img.src = folder + file;
    img.alt = p.name;
    img.style.setProperty("--w", p.w);
    img.style.setProperty("--h", p.h);
    a.appendChild(img);
    a.appendChild(element("span", "caption", p.name));
    a.appendChild(element("span", "where", p.library));
    li.appendChild(a);
    return li;
  }

  // The search box in the banner and the place of its results, which only
  // the script can use.
  var main = document.querySelector("main");
  var form = element("form", "search");
  form.setAttribute("role", "search");
  var label = element("label", "", "Search every picture");
  label.htmlFor = "q";
  var box = element("input");
  box.id = "q";
  box.type = "search";
  box.autocomplete = "off";
  box.spellcheck = false;
  box.placeholder = "heart, red balloon\u2026";
  form.appendChild(label);
  form.appendChild(box);
  document.querySelector(".banner").appendChild(form);
  var results = element("section");
  results.id = "results";
  results.setAttribute("aria-live", "polite");
  results.hidden = true;
  main.parentNode.insertBefore(results, main);

  function show(query) {
    var found = matches(query);
    results.textContent = "";
    if (words(query).length === 0) {
      results.hidden = true;
      main.hidden = false;
      return found;
    }
    var count = found.length === 1 ? "1 picture" : found.length + " pictures";
    results.appendChild(element("h2", "count", count + " named \u201c" + query.trim() + "\u201d"));
    var list = element("ul", "results");
    results.appendChild(list);
    var more = element("button", "more");
    more.type = "button";
    var drawn = 0;
    function draw() {
      found.slice(drawn, drawn + SHOWN).forEach(function (p) { list.appendChild(result(p)); });
      drawn = Math.min(found.length, drawn + SHOWN);
      more.textContent = "Show more (" + (found.length - drawn) + " left)";
      more.hidden = drawn >= found.length;
    }
    more.addEventListener("click", function () {
      var next = drawn;
      draw();
      var link = links()[next];
      if (link) link.focus();
    });
    draw();
    results.appendChild(more);
    results.hidden = false;
    main.hidden = true;
    return found;
  }

  function keepQuery(query) {
    var url = location.href.replace(/#.*$/, "");
    if (words(query).length) url += "#q=" + encodeURIComponent(query);
    try { history.replaceState(null, "", url); } catch (e) { location.hash = "q=" + encodeURIComponent(query); }
  }

  function fromHash() {
    var m = /^#q=(.*)$/.exec(location.hash);
    return m ? decodeURIComponent(m[1]) : "";
  }

  // Arrow keys move through the results, Escape goes back to the box.
  function links() { return Array.prototype.slice.call(results.querySelectorAll("a")); }
  function move(from, step) {
    var all = links(), i = all.indexOf(from) + step;
    if (i < 0) { box.focus(); return; }
    if (i < all.length) all[i].focus();
  }

  form.addEventListener("submit", function (e) {
    e.preventDefault();
    var first = links()[0];
    if (first) first.focus();
  });
  box.addEventListener("input", function () {
    var started = performance.now();
    show(box.value);
    keepQuery(box.value);
    window.vexaloLastSearch = performance.now() - started;
  });
  box.addEventListener("keydown", function (e) {
    if (e.key === "ArrowDown") { e.preventDefault(); move(null, 1); }
  });
  results.addEventListener("keydown", function (e) {
    if (e.key === "ArrowDown" || e.key === "ArrowRight") { e.preventDefault(); move(e.target, 1); }
    else if (e.key === "ArrowUp" || e.key === "ArrowLeft") { e.preventDefault(); move(e.target, -1); }
    else if (e.key === "Escape") { box.focus(); }
  });
  window.addEventListener("hashchange", function () {
    box.value = fromHash();
    show(box.value);
  });
  var start = fromHash();
  if (start) { box.value = start; show(start); }

  // The collection page sorts its libraries by place, name or picture count.
  var sections = Array.prototype.slice.call(document.querySelectorAll("section.place"));
  if (sections.length) {
    var sort = element("p", "sort", "Sort by");
    ["place", "name", "count"].forEach(function (key) {
      var button = element("button", "", key);
      button.type = "button";
      button.setAttribute("data-sort", key);
      button.setAttribute("aria-pressed", key === "place" ? "true" : "false");
      sort.appendChild(document.createTextNode(" "));
      sort.appendChild(button);
    });
    main.insertBefore(sort, sections[0]);
    Array.prototype.slice.call(document.querySelectorAll(".library")).forEach(function (l, i) {
      l.setAttribute("data-order", i);
    });
    var by = {
      place: function (a, b) { return a.getAttribute("data-order") - b.getAttribute("data-order"); },
      name: function (a, b) {
        return a.getAttribute("data-name").localeCompare(b.getAttribute("data-name"));
      },
      count: function (a, b) { return b.getAttribute("data-count") - a.getAttribute("data-count"); }
    };
    sort.addEventListener("click", function (e) {
      var key = e.target.getAttribute("data-sort");
      if (!key) return;
      sort.querySelectorAll("button").forEach(function (b) {
        b.setAttribute("aria-pressed", b === e.target ? "true" : "false");
      });
      sections.forEach(function (s) {
        var list = s.querySelector(".libraries");
        Array.prototype.slice.call(list.children).sort(key === "place" ? by.place : by[key])
          .forEach(function (l) { list.appendChild(l); });
      });
    });
  }
})();
)js";
