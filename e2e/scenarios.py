# Lists every end-to-end scenario in the test files, for the build to register each as a test.
"""Prints one module.Class.test_method line for each test method unittest would run in the given
test_*.py files, read from their syntax alone so that nothing is imported or started. A class
counts when it derives from a TestCase, directly or through classes of its own file or of the
other modules beside it (harness.py, test_guide.py...); its methods include those of the classes
it derives from."""

import ast
import os
import sys

TEST_CASE_BASES = {"TestCase", "DesktopTestCase"}


def base_names(node):
    names = []
    for base in node.bases:
        if isinstance(base, ast.Name):
            names.append(base.id)
        elif isinstance(base, ast.Attribute):
            names.append(base.attr)
    return names


def classes_of(path):
    with open(path, encoding="utf-8") as source:
        tree = ast.parse(source.read(), path)
    return {node.name: node for node in tree.body if isinstance(node, ast.ClassDef)}


def classes_beside(path):
    """The classes of every module in the folder of path, by name: a test class may derive from
    one imported from a module beside it."""
    folder = os.path.dirname(os.path.abspath(path))
    classes = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".py"):
            for class_name, node in classes_of(os.path.join(folder, name)).items():
                classes.setdefault(class_name, node)
    return classes


def scenarios(path):
    module = os.path.splitext(os.path.basename(path))[0]
    # The file's own classes first: a name it defines hides one from beside it.
    classes = classes_beside(path)
    own = classes_of(path)
    classes.update(own)

    def is_test_case(name, seen=()):
        if name in TEST_CASE_BASES:
            return True
        if name not in classes or name in seen:
            return False
        return any(is_test_case(base, seen + (name,)) for base in base_names(classes[name]))

    def test_methods(name, seen=()):
        if name not in classes or name in seen:
            return []
        node = classes[name]
        methods = [item.name for item in node.body
                   if isinstance(item, ast.FunctionDef) and item.name.startswith("test")]
        for base in base_names(node):
            methods += [m for m in test_methods(base, seen + (name,)) if m not in methods]
        return methods

    return ["%s.%s.%s" % (module, name, method)
            for name in own if is_test_case(name)
            for method in test_methods(name)]


def loaded_by_unittest(paths):
    """What unittest itself finds in the files, importing them (nothing starts on import)."""
    import unittest

    def ids(suite):
        for item in suite:
            if isinstance(item, unittest.TestSuite):
                yield from ids(item)
            else:
                yield item.id()

    sys.path.insert(0, os.path.dirname(os.path.abspath(paths[0])))
    loader = unittest.TestLoader()
    found = set()
    for path in paths:
        module = os.path.splitext(os.path.basename(path))[0]
        found.update(test for test in ids(loader.loadTestsFromName(module))
                     if test.startswith(module + "."))
    return found


def main(arguments):
    if arguments[:1] == ["--check"]:
        # The build's list against unittest's own: a scenario the syntax reading missed would
        # otherwise never run.
        paths = sorted(arguments[1:])
        listed = {scenario for path in paths for scenario in scenarios(path)}
        missing = sorted(loaded_by_unittest(paths) - listed)
        for scenario in missing:
            print("not registered: " + scenario)
        return 1 if missing else 0
    for path in sorted(arguments):
        for scenario in scenarios(path):
            print(scenario)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
