# The Debian package: built by CPack, valid desktop and AppStream data, and a game that plays once unpacked.
import glob
import os
import subprocess
import sys

import capture
from harness import (BUILD_DIR, GAME_TITLE, GAME_TITLE_EN, DesktopTestCase, end_process,
                     session_processes, wait_until)


def run(*argv, **kwargs):
    result = subprocess.run(argv, capture_output=True, text=True, timeout=240, **kwargs)
    if result.returncode != 0:
        raise AssertionError("%s failed:\n%s%s" % (" ".join(argv), result.stdout, result.stderr))
    return result.stdout


class PackageTest(DesktopTestCase):

    def build_package(self):
        out = os.path.join(self.folder, "package")
        run("cpack", "-G", "DEB", "-B", out, cwd=BUILD_DIR)
        debs = glob.glob(os.path.join(out, "*.deb"))
        self.assertEqual(len(debs), 1, "one package: %s" % debs)
        return debs[0]

    def test_package_installs_and_plays(self):
        # The package names its libraries, SoundFont, font and Qt's platform plugins; its desktop
        # and AppStream files are valid; unpacked, the game started from the home folder finds its
        # sounds and its guide.
        deb = self.build_package()
        depends = run("dpkg-deb", "-f", deb, "Depends")
        for needed in ["libqt6widgets6", "libfluidsynth3", "libsdl2-2.0-0", "libpulse0",
                       "libasound2", "timgm6mb-soundfont", "fonts-ipafont-gothic",
                       "qt6-qpa-plugins"]:
            self.assertIn(needed, depends)

        root = os.path.join(self.folder, "root")
        run("dpkg", "-x", deb, root)
        usr = os.path.join(root, "usr")
        expected = ["bin/zumobuster", "bin/zumohelp", "share/zumobuster/back.mid",
                    "share/zumobuster/sinezumo.wav", "share/zumobuster/Ego.wav",
                    "share/zumobuster/ite.wav",
                    "share/applications/net.brimtor.ZumoBuster.desktop",
                    "share/applications/net.brimtor.ZumoHelp.desktop",
                    "share/metainfo/net.brimtor.ZumoBuster.metainfo.xml"]
        for program in ["zumobuster", "zumohelp"]:
            expected += ["share/icons/hicolor/%sx%s/apps/%s.png" % (size, size, program)
                         for size in (48, 128, 256)]
            expected.append("share/icons/hicolor/scalable/apps/%s.svg" % program)
        missing = [path for path in expected if not os.path.isfile(os.path.join(usr, path))]
        self.assertEqual(missing, [], "files missing from the package")

        run("appstreamcli", "validate", "--no-net",
            os.path.join(usr, "share/metainfo/net.brimtor.ZumoBuster.metainfo.xml"))
        for entry in glob.glob(os.path.join(usr, "share/applications/*.desktop")):
            output = run("desktop-file-validate", entry)
            self.assertNotIn("error", output.lower(), output)

        game = self.desktop.start_program(os.path.join(usr, "bin", "zumobuster"), GAME_TITLE,
                                          "zumobuster", cwd=self.desktop.home)
        self.desktop.key("F5")
        wait_until(lambda: game.capture.frames() > 0, 15, "the installed game's tune")
        left, right = game.listen(1.0)
        self.assertGreater(capture.peak(left, right), 1e-2, "the installed game plays its tune")

        self.desktop.click_node(game.find("ヘルプ", role="menu item"))
        guides = wait_until(lambda: session_processes(self.desktop, "zumohelp"), 15,
                            "the installed guide")
        for pid, _ in guides:
            self.addCleanup(end_process, pid)
        self.assertEqual([exe for _, exe in guides],
                         [os.path.realpath(os.path.join(usr, "bin", "zumohelp"))])
        # The catalogues come with the programs: the installed game shows its menu in English
        # when the language list asks for it.
        game.stop()
        english = self.desktop.start_program(os.path.join(usr, "bin", "zumobuster"),
                                             GAME_TITLE_EN, "zumobuster", cwd=self.desktop.home,
                                             LANGUAGE="en")
        names = [node["name"] for node in english.tree()]
        for item in ("Game", "Options", "Help: How to Play"):
            self.assertIn(item, names, "the English menu bar")
        self.assertNotIn("ヘルプ", names, "a Japanese menu item")
        english.stop()

        sys.stderr.write("package %s: Depends %s; installed game played (peak %.2f) and started %s\n"
                         % (os.path.basename(deb), depends.strip(), capture.peak(left, right),
                            guides[0][1]))
