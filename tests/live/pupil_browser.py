#!/usr/bin/python3
"""A pupil's whole flow in a real browser: Debian's chromium, headless, driven by
chromium-driver through selenium, against drillsheets-cli serve on 127.0.0.1.

Usage: pupil_browser.py DRILLSHEETS_CLI OUTPUT_FOLDER
Leaves the pages as PNG pictures in OUTPUT_FOLDER. Exit 77 (skipped) without chromium,
its driver or selenium.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    print("selenium is not installed (python3-selenium)")
    sys.exit(77)

CHROMIUM = "/usr/bin/chromium"
DRIVER = "/usr/bin/chromedriver"
PORT = 28500
BANK = "3+4=//7//6//8//9\r\n<b>粗体</b>?//是//否//不知道//以上都对\r\n2*3=//6//9//5//8\r\n"


def wait_for_server(base):
    for _ in range(100):
        try:
            urllib.request.urlopen(base + "/", timeout=2).read()
            return
        except OSError:
            time.sleep(0.1)
    raise SystemExit("the class never answered")


def main():
    if not (os.path.exists(CHROMIUM) and os.path.exists(DRIVER)):
        print("chromium or chromium-driver is not installed")
        return 77
    cli, pictures = sys.argv[1], sys.argv[2]
    os.makedirs(pictures, exist_ok=True)
    work = tempfile.mkdtemp()
    bank = os.path.join(work, "bank.txt")
    with open(bank, "w", encoding="utf-8-sig", newline="") as f:
        f.write(BANK)
    server = subprocess.Popen(
        [cli, "serve", bank, "--listen", "127.0.0.1", "--port", str(PORT), "--out",
         os.path.join(work, "class"), "--questions", "3", "--seed", "9"],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    browser = None
    try:
        base = "http://127.0.0.1:%d" % PORT
        wait_for_server(base)
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--window-size=800,1000"):
            options.add_argument(flag)
        browser = webdriver.Chrome(service=Service(DRIVER), options=options)
        browser.set_page_load_timeout(20)

        # Page 1: the name.
        browser.get(base + "/")
        browser.find_element(By.NAME, "name").send_keys("小明")
        browser.save_screenshot(os.path.join(pictures, "1-name.png"))
        browser.find_element(By.CSS_SELECTOR, "button[type=submit]").click()

        # Page 2: the sheet; the escaped question stands as text.
        WebDriverWait(browser, 20).until(
            lambda b: b.find_elements(By.CSS_SELECTOR, "input[type=radio]"))
        assert "<b>粗体</b>?" in browser.find_element(By.TAG_NAME, "body").text
        radios = browser.find_elements(By.CSS_SELECTOR, "input[type=radio]")
        assert len(radios) == 12, len(radios)
        legends = [e.text for e in browser.find_elements(By.TAG_NAME, "legend")]
        # The pupil answers the first two questions with their first option, by its label.
        for question in ("q1", "q2"):
            browser.find_element(By.CSS_SELECTOR, "input[name=%s][value='1']" % question).click()
        browser.save_screenshot(os.path.join(pictures, "2-sheet.png"))
        browser.find_element(By.CSS_SELECTOR, "button[type=submit]").click()

        # Page 3: the score and the right letters; a reload shows the same.
        WebDriverWait(browser, 20).until(lambda b: b.find_elements(By.CLASS_NAME, "score"))
        text = browser.find_element(By.TAG_NAME, "body").text
        assert "得分" in text and "/3" in text, text
        assert "已批阅" in text or "全部答对" in text, text
        browser.save_screenshot(os.path.join(pictures, "3-result.png"))
        browser.refresh()
        assert browser.find_element(By.TAG_NAME, "body").text == text
        print("questions:", legends)
    finally:
        if browser is not None:
            browser.quit()
        server.send_signal(signal.SIGINT)
        out, err = server.communicate(timeout=30)
    out = out.decode("utf-8")
    assert server.returncode == 0, err.decode("utf-8")
    assert "交卷:小明 得分" in out, out
    sheet = os.path.join(work, "class", "打乱的习题[小明].txt")
    with open(sheet, "rb") as f:
        marked = f.read().decode("utf-8-sig")
    assert marked.startswith("已批阅"), marked
    assert any(name.endswith("-学生.csv") for name in os.listdir(os.path.join(work, "class")))
    shutil.rmtree(work)
    print("pupil_browser: passed; pictures in", pictures)
    return 0


if __name__ == "__main__":
    sys.exit(main())
