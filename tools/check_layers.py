"""Checks that the C++ tree keeps its layers: every include of our own headers points down (or
within its folder), and every target links the libraries whose headers its files include,
itself or through the public links of a library it links. The targets, their sources and what
they link come from CMake's file API in the build folder.

Usage: python3 tools/check_layers.py SOURCE_DIR BUILD_DIR
"""

import glob
import json
import os
import re
import sys

# The layers from the bottom up. A folder may include headers of lower layers and of its own
# folder; folders of one layer do not include each other.
LAYERS = [
    ["base", "base/json"],
    ["platform", "platform/runtime", "platform/shell"],
    ["core/data_folder", "core/records", "core/store"],
    ["export", "gateway", "ui/window"],
    ["app/commands", "app/startup"],
    ["tools/rudi-cmd", "tools/embed-assets", "bench", "tests/shell"],
]
# Within a layer, what a folder may use besides its own.
WITHIN = {
    "base/json": {"base"},
    "platform": set(),
    "platform/runtime": set(),
    "platform/shell": {"platform"},
    "core/store": {"core/data_folder", "core/records"},
    "app/startup": {"app/commands"},
}
# Records know nothing of the operating system or the store: the pure base only.
ONLY = {"core/records": {"base", "base/json"}}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(path):
    folder = os.path.dirname(path)
    while folder and folder not in LAYER_OF:
        folder = os.path.dirname(folder)
    return folder or None


LAYER_OF = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}


def layer_faults(source, files):
    faults = []
    for path in files:
        here = folder_of(path)
        if here is None:
            continue
        for header in INCLUDE.findall(read(source, path)):
            there = folder_of(header)
            if there is None or there == here:
                continue
            if here in ONLY:
                allowed = there in ONLY[here]
            elif LAYER_OF[there] == LAYER_OF[here]:
                allowed = there in WITHIN.get(here, set())
            else:
                allowed = LAYER_OF[there] < LAYER_OF[here]
            if not allowed:
                faults.append(f"{path} includes {header}: {here} may not use {there}")
    return faults


def read(source, path):
    with open(os.path.join(source, path), encoding="utf-8") as file:
        return file.read()


def codemodel(build):
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    index = sorted(glob.glob(os.path.join(reply, "index-*.json")))
    if not index:
        sys.exit(f"no CMake file API reply in {reply}: configure the build folder again")
    with open(index[-1], encoding="utf-8") as file:
        model_file = json.load(file)["reply"]["codemodel-v2"]["jsonFile"]
    with open(os.path.join(reply, model_file), encoding="utf-8") as file:
        model = json.load(file)
    targets = {}
    for entry in model["configurations"][0]["targets"]:
        with open(os.path.join(reply, entry["jsonFile"]), encoding="utf-8") as file:
            targets[entry["id"]] = json.load(file)
    return targets


def link_faults(source, build, targets):
    names = {id: target["name"] for id, target in targets.items()}
    sources_of = {}
    for id, target in targets.items():
        # Sources of the tree by their path in it; generated ones by their path in the build
        # folder (absolute when the build folder is outside the tree).
        paths = [s["path"] for s in target.get("sources", [])]
        sources_of[id] = [p for p in paths if p.endswith((".cpp", ".h")) and
                          (not os.path.isabs(p) or p.startswith(os.path.abspath(build) + os.sep))]
    # The library that owns a header: the one that lists it, or the one in its folder built from
    # the source of the same name, else (a header alone) the library with the most sources in
    # its folder.
    libraries = {id: t for id, t in targets.items() if t["type"] in ("STATIC_LIBRARY", "INTERFACE_LIBRARY")}

    def owner(header):
        folder = os.path.dirname(header)
        stem = os.path.splitext(header)[0]
        here = [id for id in libraries if any(os.path.dirname(p) == folder for p in sources_of[id])]
        for id in libraries:
            if header in sources_of[id]:
                return names[id]
        for id in here:
            if stem + ".cpp" in sources_of[id]:
                return names[id]
        if here:
            return names[max(here, key=lambda id: sum(os.path.dirname(p) == folder for p in sources_of[id]))]
        return None

    faults = []
    for id, target in targets.items():
        linked = {names[d["id"]] for d in target.get("dependencies", [])} | {target["name"]}
        files = set(sources_of[id])
        files |= {os.path.splitext(p)[0] + ".h" for p in sources_of[id]
                  if os.path.exists(os.path.join(source, os.path.splitext(p)[0] + ".h"))}
        for path in sorted(files):
            for header in INCLUDE.findall(read(source, path)):
                if not os.path.exists(os.path.join(source, header)):
                    continue  # generated into the build folder, or a system header
                library = owner(header)
                if library is not None and library not in linked:
                    faults.append(f"{target['name']} includes {header} ({path}) without linking {library}")
    return sorted(set(faults))


def main():
    source, build = sys.argv[1], sys.argv[2]
    files = [p for p in (os.path.relpath(f, source) for f in glob.glob(os.path.join(source, "**", "*.[ch]*"), recursive=True))
             if p.endswith((".cpp", ".h")) and not p.startswith(("build", "ui/node_modules"))]
    faults = layer_faults(source, files) + link_faults(source, build, codemodel(build))
    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
