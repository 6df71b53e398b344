# Lists every end-to-end scenario in the test files, for the build to register each as a test.
"""Prints one module.Class.test_method line for each test method unittest would run in the given
test_*.py files, read from their syntax alone so that nothing is imported or started. A class
counts when it derives, within its file, from a TestCase; its methods include those of the classes
in the same file it derives from."""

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


def scenarios(path):
    module = os.path.splitext(os.path.basename(path))[0]
    with open(path, encoding="utf-8") as source:
        tree = ast.parse(source.read(), path)
    classes = {node.name: node for node in tree.body if isinstance(node, ast.ClassDef)}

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
            for name in classes if is_test_case(name)
            for method in test_methods(name)]


def main(paths):
    for path in sorted(paths):
        for scenario in scenarios(path):
            print(scenario)


if __name__ == "__main__":
    main(sys.argv[1:])
