# Lists every end-to-end scenario in the test files, for the build to register each as a test.
"""Prints one module.Class.test_method line for each test that unittest's own loader finds in the
given test_*.py files. The modules are imported: nothing starts on import, every program and
server is started by a test. A test class imported from another module counts there only."""

import os
import sys
import unittest


def test_ids(suite):
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from test_ids(item)
        else:
            yield item.id()


def scenarios(paths):
    sys.dont_write_bytecode = True  # the source folder stays clean
    sys.path.insert(0, os.path.dirname(os.path.abspath(paths[0])))
    loader = unittest.TestLoader()
    found = []
    for path in sorted(paths):
        module = os.path.splitext(os.path.basename(path))[0]
        suite = loader.loadTestsFromName(module)
        found += sorted(test for test in test_ids(suite) if test.startswith(module + "."))
    # A module that cannot be imported would otherwise come back as no scenario at all.
    if loader.errors:
        raise SystemExit("cannot load the scenarios:\n" + "\n".join(loader.errors))
    return found


if __name__ == "__main__":
    for scenario in scenarios(sys.argv[1:]):
        print(scenario)
