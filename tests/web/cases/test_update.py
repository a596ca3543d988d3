"""A new version of the page reaches a returning visitor: version one installed and visited
twice (and a tab of it left open), then version two (built from a copy of the tree with the
version raised and its script and style changed) installed into the same folder, every file
served a month old as a plain file server sends it (a Last-Modified a month back, no other word
on caching: browsers keep such files as fresh for days). Each load is one version throughout
(its document, its script, its style and every file it fetches), the second load after the
update at the latest is version two, so is a new tab, and so is the page started offline after
it; the tab left open keeps version one's files until it is loaded again."""

import hashlib
import os
import re
import shutil
import subprocess
import tempfile
import time

from harness import REPO_ROOT
from harness.waiting import wait_for
from web.case import NO_CAPTURE, WebCase, page_dir, project_version

MONTH = 30 * 24 * 3600

# What the changed tree's script and style leave for the page to read.
SCRIPT_MARK = "\ndocument.documentElement.dataset.tree = 'two';\n"
STYLE_MARK = "\nhtml { --tree: two; }\n"

# What one load of the page is: the version its start screen and its manifest show, the marks
# of its script and style, and the SHA-256 of each of its files as the page itself fetches it.
LOOK = """
const done = arguments[arguments.length - 1], names = arguments[0];
const ready = () => typeof _orvane_frame === "function";
const look = async () => {
  const hex = (bytes) => [...new Uint8Array(bytes)]
    .map((b) => b.toString(16).padStart(2, "0")).join("");
  const files = {};
  for (const name of names) {
    const answer = await fetch(name);
    files[name] = hex(await crypto.subtle.digest("SHA-256", await answer.arrayBuffer()));
  }
  const manifest = await fetch("manifest.webmanifest").then((answer) => answer.json());
  done({version: document.querySelector("#version").textContent, manifest: manifest.version,
        script: document.documentElement.dataset.tree || "one",
        style: getComputedStyle(document.documentElement).getPropertyValue("--tree").trim()
               || "one",
        files});
};
const wait = () => ready() ? look().catch((e) => done(String(e))) : setTimeout(wait, 20);
wait();
"""


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def age(folder, seconds):
    """Every file of folder last modified that long ago."""
    when = time.time() - seconds
    for name in os.listdir(folder):
        os.utime(os.path.join(folder, name), (when, when))


def build_version_two(work, site):
    """The page of a copy of the tree with project()'s version raised and its script and style
    changed, built as the web preset builds it and installed into site. Its version."""
    tree = os.path.join(work, "tree")
    shutil.copytree(REPO_ROOT, tree, ignore=shutil.ignore_patterns(
        ".git", "build", "out", "__pycache__"))
    lists = os.path.join(tree, "CMakeLists.txt")
    with open(lists) as f:
        text = f.read()
    found = re.search(r"project\(Orvane VERSION (\d+)\.(\d+)\.(\d+)", text)
    assert found, "no version in project()"
    version = f"{found[1]}.{found[2]}.{int(found[3]) + 1}"
    with open(lists, "w") as f:
        f.write(text[:found.start()] + f"project(Orvane VERSION {version}" + text[found.end():])
    for name, mark in (("page.js", SCRIPT_MARK), ("page.css", STYLE_MARK)):
        with open(os.path.join(tree, "src", "web", "page", name), "a") as f:
            f.write(mark)
    build = os.path.join(tree, "build", "web")
    for command in (["cmake", "--preset", "web"],
                    ["cmake", "--build", build, "-j2", "--target", "orvane_web_files"],
                    ["cmake", "--install", build, "--prefix", site]):
        done = subprocess.run(command, cwd=tree, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=600)
        if done.returncode:
            raise AssertionError(f"{' '.join(command)}: {done.stdout.decode()[-2000:]}")
    return version


def worker_cache(site):
    with open(os.path.join(site, "sw.js")) as f:
        return re.search(r'const kCache = "([^"]+)"', f.read())[1]


class Update(WebCase):
    browser_scripts = NO_CAPTURE

    @classmethod
    def served_folder(cls):
        cls.work = tempfile.mkdtemp(prefix="orvane-web-update.")
        cls.site = os.path.join(cls.work, "site")
        shutil.copytree(page_dir(), cls.site)
        age(cls.site, MONTH + 10 * 24 * 3600)
        return cls.site

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.work, ignore_errors=True)

    def files(self):
        """The files a load is checked by: the page's own less its document (which the cases'
        server may add the probe to) and the worker."""
        return sorted(name for name in os.listdir(self.site)
                      if name not in ("index.html", "sw.js"))

    def look(self):
        return self.browser.js_async(LOOK, self.files())

    def assertVersion(self, look, number, versions, what):
        """The load is version number throughout: its document, script, style and files."""
        self.assertIsInstance(look, dict, f"{what}: {look}")
        self.assertEqual(look["version"], f"Orvane {versions[number]['version']}",
                         f"{what}: the start screen's version")
        self.assertEqual(look["manifest"], versions[number]["version"],
                         f"{what}: the manifest's version")
        mark = "one" if number == 1 else "two"
        self.assertEqual((look["script"], look["style"]), (mark, mark),
                         f"{what}: the script's and the style's version")
        wrong = [name for name, digest in look["files"].items()
                 if digest != versions[number]["files"][name]]
        self.assertEqual(wrong, [], f"{what}: files of another version")

    def new_worker_took_over(self, cache):
        return self.browser.js_async("""
            const done = arguments[1];
            navigator.serviceWorker.getRegistration().then(async (r) => done(
              !!r && !r.installing && !r.waiting && !!r.active && r.active.state === "activated"
              && (await caches.keys()).includes(arguments[0])), () => done(false));""", cache)

    def test_a_returning_visitor_gets_version_two_by_the_second_load(self):
        versions = {1: {"version": project_version(),
                        "files": {name: sha256(os.path.join(self.site, name))
                                  for name in self.files()}}}
        page = self.server.root + "index.html"
        self.browser.open(page)
        self.assertVersion(self.look(), 1, versions, "the first visit")
        self.assertTrue(wait_for(lambda: self.browser.js(
            "return !!navigator.serviceWorker.controller"), 30), "no worker took the page")
        self.browser.open(page)
        self.assertVersion(self.look(), 1, versions, "the second visit")
        # A page opened before the update and left open through it.
        first_tab = self.browser.window()
        early_tab = self.browser.new_tab()
        self.browser.switch_to(early_tab)
        self.browser.open(page)
        self.assertVersion(self.look(), 1, versions, "a tab opened before the update")
        self.browser.switch_to(first_tab)

        versions[2] = {"version": build_version_two(self.work, self.site)}
        age(self.site, MONTH)
        versions[2]["files"] = {name: sha256(os.path.join(self.site, name))
                                for name in self.files()}
        self.assertNotEqual(versions[2]["files"], versions[1]["files"])
        self.assertNotEqual(versions[2]["version"], versions[1]["version"])

        # The first load after the update may still be version one, but one throughout.
        self.browser.reload()
        first = self.look()
        self.assertIsInstance(first, dict, first)
        self.assertVersion(first, 2 if first["script"] == "two" else 1, versions,
                           "the first load after the update")
        self.assertTrue(wait_for(lambda: self.new_worker_took_over(worker_cache(self.site)),
                                 60), "version two's worker never took over")
        self.browser.reload()
        self.assertVersion(self.look(), 2, versions, "the second load after the update")
        # The tab left open is version one throughout, its files now through version two's
        # worker, until it is loaded again.
        self.browser.switch_to(early_tab)
        self.assertVersion(self.look(), 1, versions, "a tab left open through the update")
        self.browser.reload()
        self.assertVersion(self.look(), 2, versions, "the tab left open, loaded again")
        self.browser.switch_to(first_tab)
        self.browser.reload()
        self.assertVersion(self.look(), 2, versions, "a third load")
        tab = self.browser.new_tab()
        self.browser.switch_to(tab)
        self.browser.open(page)
        self.assertVersion(self.look(), 2, versions, "a new tab")
        self.browser.switch_to(first_tab)

        # Offline, with the server gone: version two starts and storms.
        self.go_offline()
        self.browser.open(self.server.root)
        self.assertVersion(self.look(), 2, versions, "offline")
        self.browser.click_element("#go")
        self.assertTrue(self.wait_for_frames(5), "no storm offline")
        self.assertEqual(self.browser.js(
            "return caches.keys().then((names) => names.filter("
            "(name) => name !== 'orvane-pages'))"), [worker_cache(self.site)],
            "version one's cache kept after the update")
