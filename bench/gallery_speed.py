#!/usr/bin/python3
"""The gallery's speed in headless Chromium, opened from the disk: the
collection page's first paint over several fresh loads, and the time from
the last key of a search to the results drawn (performance.now() in the
page, to the frame after the results). Prints "first_paint MEDIAN LOW HIGH"
and "search MEDIAN LOW HIGH" in milliseconds; exit 77 without a browser.

usage: gallery_speed.py INDEX.html
"""
import os
import statistics
import sys

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
except ImportError:
    sys.exit(77)

LOADS = 7
QUERIES = ["12", "lib0500", "star", "circle 7", "x", "square 9", "99", "triangle"]

TIMING = """
document.addEventListener('input', function () {
  const started = performance.now();
  window.searchDone = null;
  requestAnimationFrame(() => setTimeout(() => {
    window.searchDone = performance.now() - started; }, 0));
}, true);
"""


def main():
    if not os.path.exists("/usr/bin/chromium") or not os.path.exists("/usr/bin/chromedriver"):
        return 77
    page = "file://" + os.path.abspath(sys.argv[1])
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1280,900"):
        options.add_argument(flag)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        paints, searches = [], []
        for _ in range(LOADS):
            driver.get("about:blank")
            driver.get(page)
            paint = driver.execute_script(
                "return performance.getEntriesByType('paint')"
                ".filter(e => e.name === 'first-paint').map(e => e.startTime)[0]")
            if paint is not None:
                paints.append(paint)
        driver.execute_script(TIMING)
        box = driver.find_element(By.ID, "q")
        for query in QUERIES:
            box.clear()
            box.send_keys(query)
            driver.execute_async_script(
                "const done = arguments[0];"
                "(function wait() { window.searchDone !== null ? done() : setTimeout(wait, 5); })();")
            searches.append(driver.execute_script("return window.searchDone"))
    finally:
        driver.quit()
    for name, values in (("first_paint", paints), ("search", searches)):
        print("%s %.1f %.1f %.1f" % (name, statistics.median(values), min(values), max(values)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
