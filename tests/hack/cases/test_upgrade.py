"""orvane's second version over its first, as a system upgrades it: version two built from a
copy of the sources with the version raised, its Debian package installed over version one's
with `dpkg -i`, then removed and purged, and its RPM over version one's with `rpm -U`, then
erased, each in a root of its own that holds what the system's packages own there. After the
upgrade the files are version two's alone, XScreenSaver's settings description among them;
after the removal nothing of orvane's is left, and the system's folders stay. The raised
version is the one that `orvane --version`, its man page and both packages show."""

import email.utils
import filecmp
import gzip
import hashlib
import os
import shutil
import subprocess
import tempfile
import unittest

from hack.case import build_dir
from hack.cases.test_install import CHANGELOG, CONFIG, FILES, MAN_PAGE, PROGRAM, run
from hack.cases.test_rpm import as_root
from harness import REPO_ROOT
from harness.raised_version import copy_sources, latest_entry, raise_version, raised

# The build's own version and its release's day, then the raised ones: set up by the module,
# each day as the hacks write a release's ("28-Dec-2026").
FIRST = FIRST_DAY = SECOND = SECOND_DAY = None

# What the system's packages own on the way to orvane's files (libc6's /usr and /usr/share,
# xscreensaver-data's folders of the hacks and their settings): there before orvane, there after.
SYSTEM_FOLDERS = ["usr/libexec/xscreensaver", "usr/share/xscreensaver/config",
                  "usr/share/man/man6", "usr/share/applications/screensavers", "usr/share/doc"]
# The packages whose folders those are, and those that orvane's Debian package depends on.
DPKG_DATABASE = "var/lib/dpkg"
RPM_DATABASE = "var/lib/rpm"

packages = {}


def cpack(generator, config, folder):
    run("cpack", "-G", generator, "-B", folder, "--config", config)
    suffix = "." + generator.lower()
    found = [n for n in os.listdir(folder) if n.endswith(suffix)]
    assert len(found) == 1, found
    return os.path.join(folder, found[0])


def day(date):
    """An RFC 2822 date as the hacks write a release's day."""
    return email.utils.parsedate_to_datetime(date).strftime("%d-%b-%Y")


def setUpModule():
    """Version one's packages from the build; version two's from a copy of the sources with
    the version raised, of which only the packages' files are built."""
    global FIRST, FIRST_DAY, SECOND, SECOND_DAY
    folder = tempfile.mkdtemp(prefix="orvane-upgrade.")
    packages["folder"] = folder
    try:
        first = os.path.join(build_dir(), "CPackConfig.cmake")
        for generator in ("DEB", "RPM"):
            packages[generator, 1] = cpack(generator, first, os.path.join(folder, "first"))
        FIRST = run("dpkg-deb", "-f", packages["DEB", 1], "Version").strip()
        FIRST_DAY = day(latest_entry(REPO_ROOT)[1])
        SECOND, released = raised(REPO_ROOT)
        SECOND_DAY = day(released)
        tree = copy_sources(folder)
        raise_version(tree, SECOND, released)
        build = os.path.join(folder, "build")
        env = dict(os.environ)
        env.pop("SOURCE_DATE_EPOCH", None)
        run("cmake", "--preset", "native", "-B", build, "-DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON",
            cwd=tree, env=env)
        run("cmake", "--build", build, "-j4", "--target", "orvane", "orvane_man", env=env)
        second = os.path.join(build, "CPackConfig.cmake")
        for generator in ("DEB", "RPM"):
            packages[generator, 2] = cpack(generator, second, os.path.join(folder, "second"))
        packages["unpacked", 2] = os.path.join(folder, "unpacked")
        run("dpkg-deb", "-x", packages["DEB", 2], packages["unpacked", 2])
    except BaseException:
        shutil.rmtree(folder, True)
        raise


def tearDownModule():
    shutil.rmtree(packages.pop("folder", ""), True)


def tree(root, database):
    """The files and folders under root, the package manager's database left out."""
    found = set()
    for folder, names, files in os.walk(root):
        for name in names + files:
            path = os.path.relpath(os.path.join(folder, name), root)
            if path != database and not path.startswith(database + os.sep) \
                    and not database.startswith(path + os.sep):
                found.add(path + (os.sep if name in names else ""))
    return found


def version_lines(program):
    """What the program says of its version: --version, and the first line of --help."""
    return run(program, "--version").strip(), run(program, "--help").splitlines()[0]


def man_page_version(path):
    with gzip.open(path, "rt") as f:
        return f.readline().split('"')[1]


class SystemRoot(unittest.TestCase):
    """A root of the test's own holding the system's folders on the way to orvane's files."""

    DATABASE = None

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="orvane-root.")
        self.addCleanup(shutil.rmtree, self.root, True)
        for folder in SYSTEM_FOLDERS:
            os.makedirs(os.path.join(self.root, folder))
        os.makedirs(os.path.join(self.root, self.DATABASE))

    def at(self, path):
        return os.path.join(self.root, path)

    def ours(self):
        """orvane's files in the root: those that are in no system folder's place."""
        return {p for p in tree(self.root, self.DATABASE) if not p.endswith(os.sep)}

    def assertRunsAs(self, version, day):
        self.assertEqual(version_lines(self.at(PROGRAM)), (f"orvane {version} ({day})",) * 2)


class DebianUpgrade(SystemRoot):
    """dpkg in a root whose database holds the packages that orvane depends on, as the
    machine's own database has them (their status, lists of files and digests), so that dpkg
    checks the dependencies as it does on a system."""

    DATABASE = DPKG_DATABASE

    def setUp(self):
        super().setUp()
        database = self.at(DPKG_DATABASE)
        os.makedirs(os.path.join(database, "info"))
        os.makedirs(os.path.join(database, "updates"))
        depends = run("dpkg-deb", "-f", packages["DEB", 2], "Depends")
        needed = {d.split()[0] for d in depends.split(", ")}
        arch = run("dpkg", "--print-architecture").strip()
        with open("/var/lib/dpkg/status") as f:
            paragraphs = f.read().strip().split("\n\n")
        status = []
        for paragraph in paragraphs:
            fields = dict(line.split(": ", 1) for line in paragraph.splitlines()
                          if ": " in line and not line.startswith(" "))
            if fields.get("Package") in needed and fields.get("Architecture") in (arch, "all"):
                status.append(paragraph)
                for name in (fields["Package"], f"{fields['Package']}:{arch}"):
                    for kind in ("list", "md5sums"):
                        if os.path.isfile(f"/var/lib/dpkg/info/{name}.{kind}"):
                            shutil.copy(f"/var/lib/dpkg/info/{name}.{kind}",
                                        os.path.join(database, "info"))
        self.assertEqual({p.split("\n", 1)[0].split(": ")[1] for p in status}, needed,
                         "every dependency installed on the machine")
        with open(os.path.join(database, "status"), "w") as f:
            f.write("\n\n".join(status) + "\n")

    def dpkg(self, *args):
        return run(*as_root("dpkg", f"--root={self.root}", *args))

    def state(self):
        """orvane's version and status in the root's database, None once dpkg knows it not."""
        result = subprocess.run(["dpkg-query", f"--admindir={self.at(DPKG_DATABASE)}", "-W",
                                 "-f", "${Version} ${db:Status-Abbrev}", "orvane"],
                                capture_output=True, text=True, timeout=60)
        return result.stdout.strip() if result.returncode == 0 else None

    def test_version_two_over_one_then_remove_and_purge(self):
        before = tree(self.root, DPKG_DATABASE)
        self.dpkg("-i", packages["DEB", 1])
        self.assertEqual(self.state(), f"{FIRST} ii")
        self.assertRunsAs(FIRST, FIRST_DAY)

        said = self.dpkg("-i", packages["DEB", 2])
        self.assertIn(f"Unpacking orvane ({SECOND}) over ({FIRST})", said)
        self.assertEqual(self.state(), f"{SECOND} ii")
        self.assertEqual(self.dpkg("--audit"), "", "nothing half installed")
        # Version two's files alone, byte for byte, the settings description among them, and
        # every one in dpkg's list of the package.
        self.assertEqual(self.ours(), FILES)
        for path in sorted(FILES):
            with self.subTest(path):
                self.assertTrue(filecmp.cmp(self.at(path), os.path.join(
                    packages["unpacked", 2], path), shallow=False), "version two's file")
        listed = set(self.dpkg("-L", "orvane").split())
        self.assertTrue({"/" + p for p in FILES} <= listed, listed)
        self.assertRunsAs(SECOND, SECOND_DAY)
        self.assertEqual(man_page_version(self.at(MAN_PAGE)), f"{SECOND} ({SECOND_DAY})")

        self.dpkg("-r", "orvane")
        self.assertEqual(self.ours(), set(), "removed, no file left")
        self.assertFalse(os.path.exists(self.at(CONFIG)), "XScreenSaver lists it no more")
        self.assertIn(self.state(), (None, f"{SECOND} rc", f"{SECOND} un"))
        self.dpkg("-P", "orvane")
        self.assertIn(self.state(), (None, " un"), "purged: dpkg knows it no more")
        info = os.listdir(self.at(os.path.join(DPKG_DATABASE, "info")))
        self.assertEqual([n for n in info if n.startswith("orvane.")], [], "nothing in dpkg's info")
        self.assertEqual(tree(self.root, DPKG_DATABASE), before, "the root as it was before")


    def test_version_one_over_two_is_taken_with_a_warning(self):
        self.dpkg("-i", packages["DEB", 2])
        result = subprocess.run(as_root("dpkg", f"--root={self.root}", "-i", packages["DEB", 1]),
                                capture_output=True, text=True, timeout=300)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(f"downgrading orvane from {SECOND} to {FIRST}", result.stderr)
        self.assertEqual(self.state(), f"{FIRST} ii")
        self.assertRunsAs(FIRST, FIRST_DAY)


class RpmUpgrade(SystemRoot):
    """rpm in a root of its own (without the dependencies' packages, which Debian's rpm has no
    database of: --nodeps)."""

    DATABASE = RPM_DATABASE

    def rpm(self, *args, check=True):
        command = as_root("rpm", "--root", self.root, "--dbpath", "/" + RPM_DATABASE, *args)
        result = subprocess.run(command, capture_output=True, text=True, timeout=300)
        if check:
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        return result

    def installed(self):
        result = self.rpm("-q", "--qf", "%{NAME}-%{VERSION}\n", "orvane", check=False)
        return result.stdout.split() if result.returncode == 0 else []

    def test_version_two_over_one_then_erase(self):
        before = tree(self.root, RPM_DATABASE)
        self.rpm("--nodeps", "-i", packages["RPM", 1])
        self.assertEqual(self.installed(), [f"orvane-{FIRST}"])
        self.assertRunsAs(FIRST, FIRST_DAY)

        self.rpm("--nodeps", "-U", packages["RPM", 2])
        self.assertEqual(self.installed(), [f"orvane-{SECOND}"], "version two alone")
        verified = self.rpm("-V", "--nodeps", "orvane", check=False)
        self.assertEqual((verified.returncode, verified.stdout), (0, ""),
                         "every file as version two's package has it")
        self.assertEqual(self.ours(), FILES)
        digests = run("rpm", "-qp", "--qf", "[%{FILEDIGESTS} %{FILENAMES}\n]",
                      packages["RPM", 2]).split("\n")
        shipped = dict(reversed(line.split(" ", 1)) for line in digests if line.split(" ")[0])
        for path in sorted(FILES):
            with self.subTest(path), open(self.at(path), "rb") as f:
                self.assertEqual(hashlib.sha256(f.read()).hexdigest(), shipped["/" + path])
        self.assertRunsAs(SECOND, SECOND_DAY)

        self.rpm("-e", "orvane")
        self.assertEqual(self.installed(), [])
        self.assertFalse(os.path.exists(self.at(CONFIG)), "XScreenSaver lists it no more")
        self.assertEqual(tree(self.root, RPM_DATABASE), before, "the root as it was before")

    def test_version_one_over_two_is_refused(self):
        self.rpm("--nodeps", "-i", packages["RPM", 2])
        refused = self.rpm("--nodeps", "-U", packages["RPM", 1], check=False)
        self.assertNotEqual(refused.returncode, 0)
        self.assertIn(f"orvane-{SECOND}-1.x86_64 (which is newer than orvane-{FIRST}-1.x86_64)",
                      refused.stderr)
        self.assertEqual(self.installed(), [f"orvane-{SECOND}"])


class RaisedVersion(unittest.TestCase):
    """Version two's own version wherever a user reads it, the version that project() gives
    and the changelog's entry's day."""

    def test_orvane_version_and_help(self):
        program = os.path.join(packages["unpacked", 2], PROGRAM)
        self.assertEqual(version_lines(program), (f"orvane {SECOND} ({SECOND_DAY})",) * 2)

    def test_the_man_page(self):
        self.assertEqual(man_page_version(os.path.join(packages["unpacked", 2], MAN_PAGE)),
                         f"{SECOND} ({SECOND_DAY})")

    def test_the_debian_package(self):
        deb = packages["DEB", 2]
        self.assertEqual(os.path.basename(deb), f"orvane_{SECOND}_amd64.deb")
        self.assertEqual(run("dpkg-deb", "-f", deb, "Version").strip(), SECOND)
        with gzip.open(os.path.join(packages["unpacked", 2], CHANGELOG), "rt") as f:
            self.assertTrue(f.readline().startswith(f"orvane ({SECOND}) "))

    def test_the_rpm(self):
        rpm = packages["RPM", 2]
        self.assertEqual(os.path.basename(rpm), f"orvane-{SECOND}-1.x86_64.rpm")
        self.assertEqual(run("rpm", "-qp", "--qf", "%{VERSION}", rpm), SECOND)
        changelog = run("rpm", "-qp", "--qf", "[%{CHANGELOGNAME}\n]", rpm).splitlines()
        self.assertTrue(changelog[0].endswith(f" - {SECOND}-1"), changelog)
        self.assertTrue(changelog[1].endswith(f" - {FIRST}-1"), changelog)
