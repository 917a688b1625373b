#!/usr/bin/python3
"""Reads the application menu as a desktop does, with pyxdg's reader of freedesktop menus: a base
menu like a desktop's (an Education menu that takes every entry of its category, and a catch-all
menu for what no other menu takes), with the installed suite's menu file merged in. Checks that
the suite is one place there: the gallery one entry in Education beside the programs' submenu,
the programs in that submenu, group after group, and each entry in one place only.

    read_menu.py <install prefix>
"""

import os
import pathlib
import sys
import tempfile

prefix = pathlib.Path(sys.argv[1])
work = pathlib.Path(tempfile.mkdtemp())
(work / "menus").mkdir()
(work / "menus/applications.menu").write_text("""<Menu>
  <Name>Applications</Name>
  <DefaultAppDirs/>
  <DefaultDirectoryDirs/>
  <DefaultMergeDirs/>
  <Menu>
    <Name>Education</Name>
    <Include><Category>Education</Category></Include>
  </Menu>
  <Menu>
    <Name>Other</Name>
    <OnlyUnallocated/>
    <Include><All/></Include>
  </Menu>
</Menu>
""")
os.environ["XDG_CONFIG_DIRS"] = f"{work}:{prefix}/etc/xdg"
os.environ["XDG_CONFIG_HOME"] = str(work / "home")
os.environ["XDG_DATA_DIRS"] = str(prefix / "share")
os.environ["XDG_DATA_HOME"] = str(work / "data")

import xdg.Menu  # noqa: E402  (reads the folders above when it is first used)

failures = []


def shown(menu):
    """What a menu shows, in order: an entry's id, a submenu's name, or "|" for a separator."""
    items = []
    for item in menu.getEntries():
        if isinstance(item, xdg.Menu.MenuEntry):
            items.append(item.DesktopFileID)
        elif isinstance(item, xdg.Menu.Menu):
            items.append(item.getName())
        elif isinstance(item, xdg.Menu.Separator):
            items.append("|")
    return items


def everywhere(menu, path=""):
    for item in menu.getEntries():
        if isinstance(item, xdg.Menu.MenuEntry):
            yield path, item.DesktopFileID
        elif isinstance(item, xdg.Menu.Menu):
            yield from everywhere(item, f"{path}/{item.getName()}")


root = xdg.Menu.parse(str(work / "menus/applications.menu"))
education = root.getMenu("Education")
programs_menu = education.getMenu("Forms Suite Programs") if education else None

# The programs the install holds, in their groups' order, by name within a group.
groups = {}
for description in (prefix / "libexec/forms-suite").glob("*.program"):
    fields = dict(line.split("=", 1) for line in description.read_text().splitlines() if "=" in line)
    groups.setdefault(int(fields["GroupOrder"]), []).append(fields["Name"])
expected = []
for order in sorted(groups):
    if expected:
        expected.append("|")
    expected += [f"forms-suite-{name.lower()}.desktop" for name in sorted(groups[order])]

if education is None:
    failures.append("no Education menu")
else:
    print("Education:", " ".join(shown(education)))
    if sorted(shown(education)) != sorted(["Forms Suite Programs", "forms-suite-gallery.desktop"]):
        failures.append(f"Education shows {shown(education)}, not the gallery and the programs' submenu")
if programs_menu is None:
    failures.append("no submenu Forms Suite Programs in Education")
else:
    print("Education/Forms Suite Programs:", " ".join(shown(programs_menu)))
    if shown(programs_menu) != expected:
        failures.append(f"the submenu shows {shown(programs_menu)}, not {expected}")
    if programs_menu.getName() != "Forms Suite Programs" or not programs_menu.Directory:
        failures.append("the submenu has no directory entry")
    elif programs_menu.Directory.DesktopEntry.getIcon() != "forms-suite-program":
        failures.append("the submenu's directory entry names no icon of the suite")

# Each entry of the suite stands in one place.
places = {}
for path, entry in everywhere(root):
    places.setdefault(entry, []).append(path)
for entry, paths in places.items():
    if entry.startswith("forms-suite-") and len(paths) != 1:
        failures.append(f"{entry} is in {paths}")

for failure in failures:
    print("FAILED:", failure)
sys.exit(1 if failures else 0)
