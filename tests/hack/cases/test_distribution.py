"""orvane as the distributions build it, from the source release that `make dist` makes: the
same bytes from the same commit, holding the commit's files; unpacked, `dpkg-buildpackage` builds
the package and its -dbgsym with dpkg-buildflags' flags, running orvane's unit tests unless
DEB_BUILD_OPTIONS has nocheck, and lintian finds nothing to report of the binary and the source
packages; `rpmbuild -ta` builds the source RPM and the RPM with Fedora's fields, running the tests
in %check, and rpmlint finds nothing to report. Testing off builds orvane alone where googletest
is nowhere to be found, with the environment's flags and no -Werror, which only the project's
own presets add.

ctest runs each class as a test of its own (hack_distribution_<class>), side by side."""

import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import tarfile
import tempfile
import unittest

from hack.case import build_dir
from hack.cases.test_install import (CHANGELOG, COPYRIGHT, FILES, PROGRAM, files_under, run,
                                     sections)
from hack.cases.test_rpm import (CHANGELOG_FORMAT, RPMLINT_CONFIG, as_root,
                                 assert_changelog_is_debians, debian_entries)
from harness import REPO_ROOT

JOBS = "4"


def project_version():
    with open(os.path.join(REPO_ROOT, "CMakeLists.txt")) as f:
        return re.search(r"^project\(Orvane VERSION (\S+) ", f.read(), re.M).group(1)


def long_run(*command, **kwargs):
    """A build: its output (stdout and stderr together) whatever its end, and its exit status."""
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                            timeout=1200, **kwargs)
    return result.returncode, result.stdout


def make_dist():
    """`make dist` in the sources; the path of the release it wrote."""
    out = run("make", "--no-print-directory", "dist", cwd=REPO_ROOT)
    return os.path.join(REPO_ROOT, out.strip().splitlines()[-1])


def unpacked_release(into):
    """The release that `make dist` writes, copied and unpacked into a folder of into; the path
    of the copy and of the unpacked sources."""
    release = make_dist()
    tarball = os.path.join(into, os.path.basename(release))
    shutil.copyfile(release, tarball)
    with tarfile.open(tarball) as archive:
        archive.extractall(into)
    return tarball, os.path.join(into, f"orvane-{project_version()}")


def build_id(program):
    notes = run("readelf", "--notes", program)
    return re.search(r"Build ID: ([0-9a-f]+)", notes).group(1)


def compile_line(log, source):
    """The compiler's command line for one of the sources, as a verbose build prints it."""
    lines = [line for line in log.splitlines()
             if re.search(r"\b(c\+\+|g\+\+)\b.* -c \S*" + re.escape(source) + r"$", line)]
    assert lines, f"no compile line for {source}"
    return lines[0]


def werror_flags(line):
    """The -Werror flags of a command line but the hardening's -Werror=format-security."""
    return [f for f in line.split() if f.startswith("-Werror") and f != "-Werror=format-security"]


class SourceRelease(unittest.TestCase):
    def test_make_dist_gives_the_same_bytes_twice_holding_the_commits_files(self):
        digests = []
        for _ in range(2):
            with open(make_dist(), "rb") as f:
                digests.append(hashlib.sha256(f.read()).hexdigest())
        self.assertEqual(digests[0], digests[1], "two releases of one commit")
        tarball = make_dist()
        version = project_version()
        self.assertEqual(os.path.basename(tarball), f"orvane-{version}.tar.gz")
        with open(tarball, "rb") as f:
            self.assertEqual(f.read(10)[4:8], b"\0\0\0\0", "no time in the gzip header")
        print(f"    {os.path.getsize(tarball)} bytes, sha256 {digests[0]}", flush=True)

        committed = set(run("git", "ls-tree", "-r", "--name-only", "HEAD",
                            cwd=REPO_ROOT).splitlines())
        when = int(run("git", "log", "-1", "--format=%ct", "HEAD", cwd=REPO_ROOT))
        prefix = f"orvane-{version}/"
        with tarfile.open(tarball) as archive:
            members = [m for m in archive.getmembers() if not m.isdir()]
            recipe = archive.extractfile(prefix + "orvane.spec").read()
        self.assertEqual({m.name for m in members if not m.name.startswith(prefix)}, set())
        # The RPM recipe at the top, where rpmbuild -ta looks for it, and nowhere else.
        shipped = {m.name[len(prefix):] for m in members}
        self.assertEqual(shipped, committed - {"rpm/orvane.recipe"} | {"orvane.spec"})
        self.assertEqual(recipe, subprocess.run(["git", "show", "HEAD:rpm/orvane.recipe"],
                                                cwd=REPO_ROOT, capture_output=True,
                                                check=True).stdout)
        for name in ("debian/control", "debian/rules", "debian/changelog", "LICENSE"):
            self.assertIn(name, shipped)
        self.assertEqual({m.name for m in members if m.mtime != when}, set(),
                         "every time the commit's")


class DebianBuild(unittest.TestCase):
    """dpkg-buildpackage in the unpacked release: the binary packages with the tests, then again
    under nocheck, and the source package; each in a copy of its own."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="orvane-debian.")
        cls.addClassCleanup(shutil.rmtree, cls.folder, True)
        env = dict(os.environ, DEB_BUILD_OPTIONS=f"parallel={JOBS}")
        env.pop("SOURCE_DATE_EPOCH", None)
        cls.built = {}
        for name, command, options in [
                ("tested", ["-b"], ""),
                ("nocheck", ["-b"], " nocheck"),
                ("source", ["-S"], "")]:
            into = os.path.join(cls.folder, name)
            os.makedirs(into)
            _, sources = unpacked_release(into)
            env["DEB_BUILD_OPTIONS"] = f"parallel={JOBS}{options}"
            status, log = long_run("dpkg-buildpackage", "-us", "-uc", *command, cwd=sources,
                                   env=env)
            cls.built[name] = (into, sources, status, log)

    def made(self, name):
        into, _, status, log = self.built[name]
        self.assertEqual(status, 0, log[-4000:])
        return sorted(n for n in os.listdir(into) if os.path.isfile(os.path.join(into, n)))

    def path(self, name, file):
        return os.path.join(self.built[name][0], file)

    def unpack(self, name, package):
        folder = tempfile.mkdtemp(prefix="orvane-deb.")
        self.addCleanup(shutil.rmtree, folder, True)
        run("dpkg-deb", "-x", self.path(name, package), folder)
        return folder

    def test_the_build_makes_the_package_and_its_dbgsym(self):
        version = project_version()
        for name in ("tested", "nocheck"):
            with self.subTest(name):
                made = self.made(name)
                for file in made:
                    print(f"    {name}: {file}: {os.path.getsize(self.path(name, file))} bytes",
                          flush=True)
                packages = [n for n in made if n.endswith(".deb")]
                self.assertEqual(packages, [f"orvane-dbgsym_{version}_amd64.deb",
                                            f"orvane_{version}_amd64.deb"])

    def test_the_package_holds_the_files_the_install_puts_and_the_program_stripped(self):
        version = project_version()
        unpacked = self.unpack("tested", f"orvane_{version}_amd64.deb")
        self.assertEqual(files_under(unpacked), FILES)
        program = os.path.join(unpacked, PROGRAM)
        found = sections(program)
        self.assertEqual({n for n in found if n.startswith(".debug")} | (found & {".symtab"}),
                         set(), "stripped by dh_strip")
        result = subprocess.run([program, "--version"], capture_output=True, text=True,
                                timeout=30)
        self.assertTrue(result.stdout.startswith(f"orvane {version} ("), result.stdout)
        with gzip.open(os.path.join(unpacked, CHANGELOG), "rt") as f:
            with open(os.path.join(REPO_ROOT, "debian", "changelog")) as source:
                self.assertEqual(f.read(), source.read())
        with open(os.path.join(unpacked, COPYRIGHT)) as f:
            with open(os.path.join(REPO_ROOT, "debian", "copyright")) as source:
                self.assertEqual(f.read(), source.read())

        # The debug information, by the program's build ID, in the -dbgsym package.
        debug = self.unpack("tested", f"orvane-dbgsym_{version}_amd64.deb")
        ident = build_id(program)
        debug_file = os.path.join(debug, "usr/lib/debug/.build-id", ident[:2], ident[2:] + ".debug")
        self.assertTrue(os.path.isfile(debug_file), files_under(debug))
        self.assertIn(".debug_info", sections(debug_file))

    def test_its_fields_are_debians(self):
        version = project_version()
        package = self.path("tested", f"orvane_{version}_amd64.deb")
        fields = {name: run("dpkg-deb", "-f", package, name).strip()
                  for name in ("Package", "Version", "Section", "Maintainer", "Depends",
                               "Recommends", "Homepage")}
        self.assertEqual(fields["Package"], "orvane")
        self.assertEqual(fields["Version"], version)
        self.assertEqual(fields["Section"], "x11")
        latest = run("dpkg-parsechangelog", "-l", os.path.join(REPO_ROOT, "debian", "changelog"),
                     "-S", "Maintainer").strip()
        self.assertEqual(fields["Maintainer"], latest)
        self.assertNotIn("example.com", fields["Maintainer"])
        self.assertEqual(fields["Homepage"], "", "the project has no home page")
        depends = [d.split()[0] for d in fields["Depends"].split(", ")]
        for needed in ("libc6", "libxcb1", "xscreensaver-data"):
            self.assertIn(needed, depends)
        self.assertEqual(fields["Recommends"], "xscreensaver")

    def test_the_tests_run_with_the_build_and_not_under_nocheck(self):
        self.made("tested")
        self.made("nocheck")
        tested, untested = self.built["tested"][3], self.built["nocheck"][3]
        # The logs are long: the messages say what is wrong without them.
        self.assertTrue(re.search(r"Test +#\d+: hack_unit_tests \.+ +Passed", tested),
                        "the unit tests did not pass in the build with them")
        self.assertTrue("100% tests passed" in tested, "a test failed in the build")
        self.assertTrue("-DBUILD_TESTING=OFF" in untested, "nocheck configured testing on")
        self.assertFalse("hack_unit_tests" in untested, "nocheck built or ran the tests")
        self.assertFalse("googletest" in untested, "nocheck built googletest")

    def test_the_compiler_has_dpkg_buildflags_flags_and_no_werror(self):
        _, sources, _, log = self.built["tested"]
        self.made("tested")
        env = dict(os.environ, DEB_BUILD_MAINT_OPTIONS="hardening=+all")
        flags = run("dpkg-buildflags", "--get", "CXXFLAGS", cwd=sources, env=env).split()
        line = compile_line(log, "src/hack/main.cpp")
        words = line.split()
        self.assertEqual([f for f in flags if f not in words], [], line)
        self.assertEqual(werror_flags(line), [], line)

    def test_lintian_finds_nothing_to_report_of_either_package(self):
        version = project_version()
        for name, changes in [("tested", f"orvane_{version}_amd64.changes"),
                              ("source", f"orvane_{version}_source.changes")]:
            with self.subTest(name):
                self.assertIn(changes, self.made(name))
                if name == "source":
                    self.assertIn(f"orvane_{version}.dsc", self.made(name))
                result = subprocess.run(["lintian", "--pedantic", "--info", "--fail-on",
                                         "error,warning,info,pedantic",
                                         self.path(name, changes)],
                                        capture_output=True, text=True, timeout=600)
                print(f"    lintian {changes}: {result.stdout.strip() or '(nothing)'}",
                      flush=True)
                tags = [line for line in result.stdout.splitlines()
                        if line[:2] in ("E:", "W:", "I:", "P:", "X:", "O:")]
                self.assertEqual(tags, [], result.stdout)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


class RpmBuild(unittest.TestCase):
    """rpmbuild -ta on the release, in a folder of its own (rpmbuild's _topdir): the build
    dependencies are Fedora's names, which Debian's rpm database does not hold (--nodeps)."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="orvane-rpmbuild.")
        cls.addClassCleanup(shutil.rmtree, cls.folder, True)
        cls.tarball, cls.sources = unpacked_release(cls.folder)
        cls.top = os.path.join(cls.folder, "top")
        cls.status, cls.log = long_run(
            "rpmbuild", "-ta", "--nodeps", "--define", f"_topdir {cls.top}",
            "--define", f"_smp_build_ncpus {JOBS}", cls.tarball)
        cls.made = sorted(os.path.relpath(os.path.join(d, n), cls.top)
                          for d, _, names in os.walk(cls.top) for n in names
                          if n.endswith(".rpm") and not d.startswith(
                              os.path.join(cls.top, "BUILD")))

    def setUp(self):
        self.assertEqual(self.status, 0, self.log[-4000:])
        version = project_version()
        self.rpm = os.path.join(self.top, "RPMS", "x86_64", f"orvane-{version}-1.x86_64.rpm")
        self.srpm = os.path.join(self.top, "SRPMS", f"orvane-{version}-1.src.rpm")

    def tag(self, package, name):
        return run("rpm", "-qp", "--qf", f"%{{{name}}}", package)

    def test_it_makes_the_source_rpm_and_the_rpm(self):
        for made in self.made:
            print(f"    {made}: {os.path.getsize(os.path.join(self.top, made))} bytes",
                  flush=True)
        names = {os.path.basename(m) for m in self.made}
        self.assertLessEqual({os.path.basename(self.rpm), os.path.basename(self.srpm)}, names)
        # A debuginfo package where the system's rpm macros make one (Fedora's), none else.
        others = names - {os.path.basename(self.rpm), os.path.basename(self.srpm)}
        self.assertEqual({n for n in others if "-debug" not in n}, set())
        self.assertEqual(sorted(run("rpm", "-qpl", self.srpm).split()),
                         sorted([os.path.basename(self.tarball), "orvane.spec"]))

    def test_its_fields_are_fedoras(self):
        version, maintainer, _, _ = debian_entries()[0]
        self.assertEqual(self.tag(self.rpm, "NAME"), "orvane")
        self.assertEqual(self.tag(self.rpm, "VERSION"), version)
        self.assertEqual(self.tag(self.rpm, "LICENSE"), "MIT")
        self.assertEqual(self.tag(self.rpm, "GROUP"), "Unspecified", "no Group tag")
        self.assertEqual(self.tag(self.rpm, "URL"), "(none)", "the project has no home page")
        self.assertEqual(self.tag(self.rpm, "PACKAGER"), "(none)")
        self.assertEqual(run("rpm", "-qp", "--qf", "[%{PREFIXES}\n]", self.rpm).strip(), "",
                         "not relocatable")
        requires = run("rpm", "-qp", "--requires", self.rpm).splitlines()
        self.assertIn("xscreensaver-extras-base", requires, "Fedora's package of getimage")
        self.assertIn("libxcb.so.1()(64bit)", requires)
        self.assertEqual(run("rpm", "-qp", "--recommends", self.rpm).split(),
                         ["xscreensaver-base"])

    def test_it_installs_orvane_where_xscreensaver_looks_with_its_licence(self):
        root = os.path.join(self.folder, "root")
        os.makedirs(root, exist_ok=True)
        run(*as_root("rpm", "--root", root, "--dbpath", "/var/lib/rpm", "--nodeps", "-i",
                     self.rpm))
        installed = {f for f in files_under(root) if not f.startswith("var/lib/rpm")
                     and not f.startswith("usr/lib/.build-id/")}
        ours = {f for f in installed if not f.startswith(("usr/share/doc/", "usr/share/licenses/"))}
        self.assertEqual(ours, FILES - {COPYRIGHT, CHANGELOG})
        flags = dict(line.split(" ", 1)[::-1] for line in run(
            "rpm", "-qp", "--qf", "[%{FILEFLAGS:fflags} %{FILENAMES}\n]", self.rpm).splitlines())
        licences = [path for path, flag in flags.items() if "l" in flag]
        self.assertEqual([os.path.basename(p) for p in licences], ["LICENSE"])
        self.assertTrue(licences[0].startswith("/usr/share/licenses/"), licences)
        sections_found = sections(os.path.join(root, PROGRAM))
        self.assertEqual({n for n in sections_found if n.startswith(".debug")}
                         | (sections_found & {".symtab"}), set(), "stripped")

    def test_the_tests_and_the_desktop_entry_check_run_in_check(self):
        self.assertTrue("+ desktop-file-validate " in self.log, "the desktop entry unchecked")
        self.assertTrue(re.search(r"Test +#\d+: hack_unit_tests \.+ +Passed", self.log),
                        "the unit tests did not pass in %check")
        line = compile_line(self.log, "src/hack/main.cpp")
        optflags = run("rpm", "--eval", "%{optflags}").split()
        self.assertEqual([f for f in optflags if f not in line.split()], [], line)
        self.assertEqual(werror_flags(line), [], line)

    def test_the_rpm_changelog_is_the_debian_changelogs(self):
        assert_changelog_is_debians(self, run("rpm", "-qp", "--qf", CHANGELOG_FORMAT, self.srpm),
                                    "1")

    def test_rpmlint_finds_nothing_to_report(self):
        recipe = os.path.join(self.sources, "orvane.spec")  # the release's, as rpmbuild reads it
        result = subprocess.run(["rpmlint", "-c", RPMLINT_CONFIG, self.srpm, self.rpm, recipe],
                                capture_output=True, text=True, timeout=300)
        print("    rpmlint: " + result.stdout.strip().splitlines()[-1], flush=True)
        reports = [line for line in result.stdout.splitlines() if re.search(r": [EW]: ", line)]
        self.assertEqual(reports, [], result.stdout)
        self.assertIn(" 0 errors, 0 warnings", result.stdout)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


class BuildAlone(unittest.TestCase):
    """Configured from the sources as a packager configures them, with googletest hidden: its
    sources' folder pointed elsewhere and the installed one not looked for."""

    HIDDEN = ["-DORVANE_GTEST_SOURCE=/nonexistent/googletest",
              "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON"]

    def configure(self, *options, env=None):
        build = tempfile.mkdtemp(prefix="orvane-alone.")
        self.addCleanup(shutil.rmtree, build, True)
        status, log = long_run("cmake", "-S", REPO_ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=None",
                               "-DCMAKE_INSTALL_PREFIX=/usr", *self.HIDDEN, *options,
                               env=env or os.environ)
        return build, status, log

    def test_testing_off_builds_orvane_alone_with_the_environments_flags(self):
        env = dict(os.environ, CXXFLAGS="-O1 -g -DORVANE_PACKAGER_FLAG")
        build, status, log = self.configure("-DBUILD_TESTING=OFF", env=env)
        self.assertEqual(status, 0, log)
        status, log = long_run("cmake", "--build", build, "-j", JOBS)
        self.assertEqual(status, 0, log[-4000:])
        programs = sorted(n for n in os.listdir(build)
                          if os.path.isfile(os.path.join(build, n))
                          and os.access(os.path.join(build, n), os.X_OK))
        self.assertEqual(programs, ["orvane"])
        self.assertFalse(os.path.exists(os.path.join(build, "googletest")))
        self.assertFalse(os.path.exists(os.path.join(build, "CTestTestfile.cmake")))
        with open(os.path.join(build, "compile_commands.json")) as f:
            commands = json.load(f)
        sources = {os.path.relpath(c["file"], REPO_ROOT) for c in commands}
        self.assertEqual({s for s in sources if not s.startswith(("src/core/", "src/storm/",
                                                                   "src/hack/"))}, set())
        self.assertIn("src/hack/main.cpp", sources)
        for command in commands:
            words = command["command"].split()
            self.assertIn("-DORVANE_PACKAGER_FLAG", words, command["file"])
            self.assertIn("-O1", words, command["file"])
            self.assertEqual(werror_flags(command["command"]), [], command["file"])

    def test_testing_on_without_googletest_says_what_is_missing(self):
        _, status, log = self.configure("-DORVANE_HACK_ONLY=ON")
        self.assertNotEqual(status, 0)
        self.assertIn("GoogleTest", log)
        self.assertIn("-DBUILD_TESTING=OFF", log)

    def test_the_projects_own_preset_keeps_warnings_as_errors(self):
        with open(os.path.join(build_dir(), "compile_commands.json")) as f:
            commands = json.load(f)
        main = [c for c in commands if c["file"].endswith("src/hack/main.cpp")]
        self.assertEqual(len(main), 1)
        self.assertIn("-Werror", main[0]["command"].split())
