"""What the picture of a statistics log must contain: labelled axes over
rounds and over seconds, and one line per series with every logged round."""
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

SCRIPT = sys.argv.pop(1) if len(sys.argv) > 1 else "scripts/tolvar-plot"
SVG = "{http://www.w3.org/2000/svg}"

# A run and its resumption; the first opening predates the measure columns.
LOG = """# Log opened: 2026-03-01_14-05-09
# Iteration\tGEDScore\tEC\tPairSumScore\tRawGED\tRawGEDPartial\tTimeSecs
0\t0.95\t0.05\t0.2\t1050\t0\t0
1\t0.94\t0.06\t0.2\t1044\t0\t1
# Log opened: 2026-03-01_14-06-00
# Iteration\tGEDScore\tEC\tPairSumScore\tRawGED\tRawGEDPartial\tTimeSecs\tECu\tICS\tS3\tLCCS
2\t0.90\t0.10\t0.2\t1000\t0\t2\t0.10\t0.10\t0.05\t0.04
3\t0.85\t0.15\t0.2\t950\t0\t3\t0.15\t0.15\t0.08\t0.06
"""


class PlotScript(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.log = os.path.join(self.dir.name, "run.log")
        with open(self.log, "w") as out:
            out.write(LOG)

    def tearDown(self):
        self.dir.cleanup()

    def run_script(self, *args):
        return subprocess.run([sys.executable, SCRIPT, *args], capture_output=True, text=True)

    def test_axes_and_series(self):
        result = self.run_script(self.log)
        self.assertEqual(result.returncode, 0, result.stderr)
        root = ElementTree.parse(self.log + ".svg").getroot()
        labels = [text.text for text in root.iter(SVG + "text") if text.get("class") == "axis-label"]
        self.assertEqual(sorted(labels), ["Round", "Running time (s)", "Value", "Value"])
        points = {}
        for line in root.iter(SVG + "polyline"):
            points.setdefault(line.get("data-series"), []).append(len(line.get("points").split()))
        # GED score and EC in every round (EC from the old column where the
        # measures are missing), S3 where it was logged; once per panel.
        self.assertEqual(points, {"Best GED score": [4, 4], "EC": [4, 4], "S3": [2, 2]})

    def test_named_output_and_unreadable_logs(self):
        picture = os.path.join(self.dir.name, "named.svg")
        self.assertEqual(self.run_script(self.log, picture).returncode, 0)
        self.assertTrue(os.path.exists(picture))
        missing = self.run_script(os.path.join(self.dir.name, "absent.log"))
        self.assertEqual(missing.returncode, 1)
        self.assertIn("cannot read", missing.stderr)

    def test_refusals_leave_the_log_alone(self):
        with open(self.log) as log:
            before = log.read()
        folder = os.path.join(self.dir.name, "folder")
        os.mkdir(folder)
        link = os.path.join(self.dir.name, "link.log")
        os.symlink(self.log, link)
        # (arguments, exit code, text expected on stderr)
        cases = [
            ([self.log, self.log], 2, "would replace the log"),
            ([self.log, link], 2, "would replace the log"),
            ([self.log, folder], 1, "cannot write"),
            ([self.log, os.path.join(self.dir.name, "absent", "x.svg")], 1, "cannot write"),
        ]
        for args, code, message in cases:
            with self.subTest(args=args):
                result = self.run_script(*args)
                self.assertEqual(result.returncode, code)
                self.assertIn(message, result.stderr)
                self.assertEqual(len(result.stderr.strip().splitlines()), 1, result.stderr)
                with open(self.log) as log:
                    self.assertEqual(log.read(), before)

    def test_help_is_answered(self):
        result = self.run_script("--help")
        self.assertEqual(result.returncode, 0)
        self.assertIn("Usage: tolvar-plot", result.stdout)
        self.assertFalse(os.path.exists("--help.svg"))


if __name__ == "__main__":
    unittest.main()
