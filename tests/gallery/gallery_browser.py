#!/usr/bin/python3
"""The gallery of the demo collection in headless Chromium, opened from the
disk as a user opens it: every check is made on what the browser shows.

usage: gallery_browser.py BIN_DIR DEMO_DIR DOC_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse
import zipfile

CHROMIUM = "/usr/bin/chromium"
DRIVER = "/usr/bin/chromedriver"

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
except ImportError:
    webdriver = None

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED: " + what)


def run(args, cwd):
    done = subprocess.run(args, cwd=cwd, capture_output=True, text=True)
    if done.returncode not in (0, 1):
        sys.exit("%s failed (%d): %s" % (" ".join(args), done.returncode, done.stderr))
    return done.stdout


BALLOONS = 130  # more than one screen of results: "Show more" draws the rest


def balloon(n):
    """A framed balloon on its string, drifting a little with n (a dot is
    wider than it is high: 120 x 72 to the inch)."""
    cx = 44 + (n % 7 - 3) * 5
    def dot(x, y):
        frame = x in (0, 87) or y in (0, 51)
        body = ((x - cx) / 20.0) ** 2 + ((y - 18) / 12.0) ** 2 <= 1
        string = y > 30 and x == cx + (y // 4) % 2
        return frame or body or string
    return [" ".join("1" if dot(x, y) else "0" for x in range(88)) for y in range(52)]


def make_balloons(lib, collection, work):
    """A Print Shop library of BALLOONS pictures named BALLOON 1, 2, ..."""
    images = os.path.join(work, "balloons")
    os.mkdir(images)
    files = []
    for n in range(1, BALLOONS + 1):
        rows = balloon(n)
        files.append(os.path.join(images, "%03d.pbm" % n))
        with open(files[-1], "w") as f:
            f.write("P1\n88 52\n" + "\n".join(rows) + "\n")
    names = os.path.join(images, "names.txt")
    with open(names, "w") as f:
        f.write("".join("BALLOON %d\n" % n for n in range(1, BALLOONS + 1)))
    run([lib, "build", "--family", "printshop", "--names", names,
         "--output", os.path.join(collection, "BALLOONS")] + files, work)


def make_collection(lib, demo, work):
    """The demo's libraries, SHAPES once more inside a ZIP, and BALLOONS."""
    collection = os.path.join(work, "demo")
    os.mkdir(collection)
    for name in os.listdir(demo):
        if name.split(".")[-1].upper() in ("NAM", "DAT", "PNM", "POG", "PNG", "SDR", "SHP"):
            shutil.copy(os.path.join(demo, name), collection)
    with zipfile.ZipFile(os.path.join(collection, "clips.zip"), "w") as z:
        for name in ("SHAPES.NAM", "SHAPES.DAT"):
            z.write(os.path.join(collection, name), name)
    make_balloons(lib, collection, work)
    return collection


def browser(width, script=True):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu",
                 "--window-size=%d,900" % width, "--hide-scrollbars"):
        options.add_argument(flag)
    if not script:
        options.add_experimental_option(
            "prefs", {"profile.managed_default_content_settings.javascript": 2})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service(DRIVER), options=options)


def wait_for(driver, expression, seconds=5):
    end = time.time() + seconds
    while time.time() < end:
        if driver.execute_script("return " + expression):
            return True
        time.sleep(0.02)
    return False


def images_loaded(driver, where):
    # Pictures load as they come into view, as a user scrolls to them.
    driver.execute_async_script("""
        const done = arguments[0];
        let steps = 0;
        const step = () => requestAnimationFrame(() => requestAnimationFrame(() => {
          if (window.scrollY + innerHeight >= document.documentElement.scrollHeight ||
              ++steps > 200) {
            window.scrollTo(0, 0);
            done();
          } else {
            window.scrollBy(0, innerHeight);
            step();
          }
        }));
        step();""")
    check(wait_for(driver, "Array.from(document.images).every(i => i.complete)"),
          where + ": images finish loading")
    broken = driver.execute_script(
        "return Array.from(document.images).filter(i => i.naturalWidth === 0)"
        ".map(i => i.getAttribute('src'))")
    check(not broken, where + ": every image loaded (broken: %s)" % broken[:5])
    blurred = driver.execute_script(
        "return Array.from(document.images).filter(i =>"
        " getComputedStyle(i).imageRendering !== 'pixelated').length")
    check(blurred == 0, where + ": every image drawn with square pixels")


def console_errors(driver, where):
    errors = [e["message"] for e in driver.get_log("browser") if e["level"] == "SEVERE"]
    check(not errors, where + ": no console error (%s)" % errors[:3])


def overlaps(driver):
    """Sibling boxes of the lists that overlap, and whether the page scrolls sideways."""
    return driver.execute_script("""
        const found = [];
        for (const list of document.querySelectorAll('ul, ol, .strip, .banner, main > *')) {
          const boxes = Array.from(list.children).filter(e => e.offsetParent)
            .map(e => [e, e.getBoundingClientRect()]);
          for (let i = 0; i < boxes.length; i++)
            for (let j = i + 1; j < boxes.length; j++) {
              const a = boxes[i][1], b = boxes[j][1];
              if (a.left < b.right - 0.5 && b.left < a.right - 0.5 &&
                  a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5)
                found.push(boxes[i][0].textContent.slice(0, 30) + ' / ' +
                           boxes[j][0].textContent.slice(0, 30));
            }
        }
        const wide = document.documentElement.scrollWidth > window.innerWidth + 1;
        return [found.slice(0, 5), wide];""")


def library_page_checks(driver, site, export, names):
    url = "file://" + os.path.join(site, "lib", "demo_shapes", "index.html")
    driver.get(url)
    images_loaded(driver, "SHAPES page")
    captions = driver.execute_script(
        "return Array.from(document.querySelectorAll('.pictures li'))"
        ".map(c => c.textContent.trim())")
    expected = ["%d %s" % (n + 1, name) for n, name in enumerate(names)]
    check(captions == expected, "SHAPES page shows every picture in catalogue order")
    alts = driver.execute_script(
        "return Array.from(document.querySelectorAll('.pictures img')).map(i => i.alt)")
    check(alts == names, "every picture's alt text is its name")
    href = driver.execute_script("return document.querySelector('.pictures a').href")
    png = urllib.parse.unquote(urllib.parse.urlparse(href).path)
    exported = sorted(f for f in os.listdir(export) if f.endswith(".png"))[0]
    with open(png, "rb") as a, open(os.path.join(export, exported), "rb") as b:
        check(a.read() == b.read(), "the first picture's link gives export's PNG")
    pdf = driver.execute_script(
        "return Array.from(document.links).map(a => a.href).find(h => h.endsWith('.pdf'))")
    check(pdf and os.path.getsize(urllib.parse.urlparse(pdf).path) > 0,
          "the page links its catalogue's PDF")
    console_errors(driver, "SHAPES page")


def search_checks(driver, site, expected):
    """A search for CIRCLE 13 by typing, its count, URL and results."""
    driver.get("file://" + os.path.join(site, "index.html"))
    box = driver.find_element(By.ID, "q")
    box.send_keys("13 circle")
    check(wait_for(driver, "!document.getElementById('results').hidden"), "results appear")
    shown = driver.execute_script(
        "return Array.from(document.querySelectorAll('.results li')).map(l =>"
        " [l.querySelector('.where').textContent, l.querySelector('.caption').textContent])")
    check(sorted(shown) == sorted(expected),
          "a search shows exactly the pictures of that name (%s)" % shown)
    count = driver.find_element(By.CSS_SELECTOR, "#results .count").text
    check(count.startswith("%d pictures" % len(expected)), "the count is given: " + count)
    check(driver.current_url.endswith("#q=13%20circle"), "the URL holds the query")
    images_loaded(driver, "search")
    box.send_keys(Keys.ARROW_DOWN)
    first = driver.execute_script("return document.activeElement.textContent")
    box_focused = driver.execute_script("return document.activeElement.id === 'q'")
    driver.switch_to.active_element.send_keys(Keys.ARROW_DOWN)
    second = driver.execute_script("return document.activeElement.textContent")
    check(not box_focused and first != second and "CIRCLE 13" in second,
          "arrow keys move through the results")
    # The shared address opens the same search.
    driver.get("file://" + os.path.join(site, "index.html") + "#q=CIRCLE%2013")
    check(wait_for(driver, "document.querySelectorAll('.results li').length === %d"
                   % len(expected)), "an address with #q= opens the search, in any case")
    # Pictures of a size or file name of their own (BROKEN's) load too.
    driver.get("file://" + os.path.join(site, "index.html") + "#q=diamond")
    check(wait_for(driver, "document.querySelectorAll('.results li').length > 2"),
          "a search for diamond finds them")
    images_loaded(driver, "diamond search")
    console_errors(driver, "search")


def show_more_checks(driver, site):
    """A search of more results than are drawn at first: "Show more" draws
    the next ones, focuses the first of them, and goes when none are left."""
    driver.get("file://" + os.path.join(site, "index.html") + "#q=balloon")
    check(wait_for(driver, "!document.getElementById('results').hidden"), "balloon results")
    count = driver.find_element(By.CSS_SELECTOR, "#results .count").text
    check(count.startswith("%d pictures" % BALLOONS), "the count is every match: " + count)
    more = driver.find_element(By.CSS_SELECTOR, "#results .more")
    drawn = []
    while more.is_displayed() and len(drawn) < 10:
        drawn.append(len(driver.find_elements(By.CSS_SELECTOR, ".results li")))
        check(more.text == "Show more (%d left)" % (BALLOONS - drawn[-1]),
              "the button says what is left: " + more.text)
        more.click()
        focused = driver.execute_script(
            "const all = Array.from(document.querySelectorAll('.results a'));"
            "return all.indexOf(document.activeElement)")
        check(focused == drawn[-1], "the first picture drawn is focused (%d)" % focused)
    check(drawn and drawn[0] < BALLOONS and drawn == sorted(set(drawn)),
          "results are drawn a part at a time (%s)" % drawn)
    captions = driver.execute_script(
        "return Array.from(document.querySelectorAll('.results .caption'))"
        ".map(c => c.textContent)")
    check(captions == ["BALLOON %d" % n for n in range(1, BALLOONS + 1)],
          "after Show more every match is shown once, in order")
    images_loaded(driver, "balloon search")
    console_errors(driver, "show more")


def layout_checks(site, doc):
    for width in (360, 1920):
        driver = browser(width)
        try:
            for page in ("index.html", "lib/demo_shapes/index.html",
                         "index.html#q=circle"):
                driver.get("file://" + os.path.join(site, page))
                if "#q=" in page:
                    wait_for(driver, "!document.getElementById('results').hidden")
                found, wide = overlaps(driver)
                check(not found, "%s at %d px: nothing overlaps (%s)" % (page, width, found))
                check(not wide, "%s at %d px: nothing wider than the window" % (page, width))
            if width == 1920:
                driver.set_window_size(1280, 900)
                driver.get("file://" + os.path.join(site, "index.html"))
                driver.save_screenshot(os.path.join(doc, "gallery.png"))
                driver.get("file://" + os.path.join(site, "index.html") + "#q=star")
                wait_for(driver, "!document.getElementById('results').hidden")
                images_loaded(driver, "search screenshot")
                driver.save_screenshot(os.path.join(doc, "gallery-search.png"))
        finally:
            driver.quit()


def theme_and_script_checks(site):
    driver = browser(1024)
    try:
        driver.get("file://" + os.path.join(site, "index.html"))
        colours = []
        for scheme in ("light", "dark"):
            driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                "features": [{"name": "prefers-color-scheme", "value": scheme}]})
            colours.append(driver.execute_script(
                "return getComputedStyle(document.body).backgroundColor"))
        check(colours[0] != colours[1], "the theme follows the system's (%s)" % colours)
    finally:
        driver.quit()
    driver = browser(1024, script=False)
    try:
        driver.get("file://" + os.path.join(site, "index.html"))
        said = driver.find_element(By.CSS_SELECTOR, ".needs-script").is_displayed()
        check(said, "without JavaScript the page says searching needs it")
        driver.find_element(By.LINK_TEXT, "demo/SHAPES").click()
        check(len(driver.find_elements(By.CSS_SELECTOR, ".pictures img")) > 0,
              "without JavaScript a library's page opens with its pictures")
    finally:
        driver.quit()


def main():
    bin_dir, demo, doc = (os.path.abspath(a) for a in sys.argv[1:4])
    if webdriver is None or not os.path.exists(CHROMIUM) or not os.path.exists(DRIVER):
        print("SKIPPED: chromium, chromium-driver and python3-selenium are needed "
              "(scripts/setup.sh installs them)")
        return 77
    os.makedirs(doc, exist_ok=True)
    work = tempfile.mkdtemp(prefix="vexalo-gallery-")
    try:
        lib = os.path.join(bin_dir, "vexalo-lib")
        collection = make_collection(lib, demo, work)
        site = os.path.join(work, "site")
        export = os.path.join(work, "export")
        run([lib, "gallery", "--output", site, "demo"], work)
        run([lib, "export", "--output", export, "demo/SHAPES"], work)
        with open(os.path.join(export, "names.txt"), encoding="utf-8") as f:
            names = f.read().splitlines()
        found = run([lib, "find", "circle", "13", "demo"], work)
        expected = [[line.split()[-1], "CIRCLE 13"]
                    for line in found.splitlines() if line.split()[1:3] == ["CIRCLE", "13"]]
        check(len(expected) >= 2, "the demo has CIRCLE 13 in more than one library")
        driver = browser(1280)
        try:
            driver.get("file://" + os.path.join(site, "index.html"))
            images_loaded(driver, "collection page")
            console_errors(driver, "collection page")
            library_page_checks(driver, site, export, names)
            search_checks(driver, site, expected)
            show_more_checks(driver, site)
        finally:
            driver.quit()
        layout_checks(site, doc)
        theme_and_script_checks(site)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("%d checks failed" % len(failures))
        return 1
    print("every check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
