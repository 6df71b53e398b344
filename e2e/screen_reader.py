# Reads the programs' windows the way a screen reader does, over AT-SPI, and answers the harness.
"""Runs as a child of the test harness, inside one desktop session.

Reads one JSON request per line on stdin and writes one JSON answer per line on stdout:
  {"op": "apps"}                                  -> names of the applications on the bus
  {"op": "tree", "app": NAME}                     -> every accessible object of that application
  {"op": "act", "app": NAME, "path": [..], "action": NAME} -> runs an accessible action
A node is {"path", "role", "name", "text", "states", "actions", "extents", "value"}; path is the
list of child indexes from the application down, extents are screen x, y, width, height.
"""

import json
import sys

import pyatspi

WATCHED_STATES = {
    pyatspi.STATE_CHECKED: "checked",
    pyatspi.STATE_SHOWING: "showing",
    pyatspi.STATE_VISIBLE: "visible",
    pyatspi.STATE_FOCUSED: "focused",
    pyatspi.STATE_ENABLED: "enabled",
}


def find_app(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == name:
            return app
    return None


def describe(node, path):
    """One accessible object as plain data; interfaces it lacks are left empty."""
    states = node.getState()
    entry = {
        "path": path,
        "role": node.getRoleName(),
        "name": node.name or "",
        "states": [label for state, label in WATCHED_STATES.items() if states.contains(state)],
        "text": None,
        "actions": [],
        "extents": None,
        "value": None,
    }
    try:
        text = node.queryText()
        entry["text"] = text.getText(0, -1)
    except NotImplementedError:
        pass
    try:
        action = node.queryAction()
        entry["actions"] = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        pass
    try:
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        entry["extents"] = [box.x, box.y, box.width, box.height]
    except NotImplementedError:
        pass
    try:
        value = node.queryValue()
        entry["value"] = [value.minimumValue, value.currentValue, value.maximumValue]
    except NotImplementedError:
        pass
    return entry


def walk(node, path, out):
    out.append(describe(node, path))
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            walk(child, path + [index], out)


def node_at(app, path):
    node = app
    for index in path:
        node = node.getChildAtIndex(index)
    return node


def answer(request):
    if request["op"] == "apps":
        desktop = pyatspi.Registry.getDesktop(0)
        apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
        return {"apps": [app.name for app in apps if app is not None]}
    app = find_app(request["app"])
    if app is None:
        return {"error": "no application named " + request["app"]}
    if request["op"] == "tree":
        nodes = []
        walk(app, [], nodes)
        return {"nodes": nodes}
    if request["op"] == "act":
        node = node_at(app, request["path"])
        action = node.queryAction()
        for index in range(action.nActions):
            if action.getName(index) == request["action"]:
                return {"done": bool(action.doAction(index))}
        return {"error": "no action " + request["action"]}
    return {"error": "unknown request"}


def main():
    for line in sys.stdin:
        try:
            reply = answer(json.loads(line))
        except Exception as error:  # a window that goes away mid-walk is an answer too
            reply = {"error": "%s: %s" % (type(error).__name__, error)}
        sys.stdout.write(json.dumps(reply, ensure_ascii=False) + "\n")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
