#!/usr/bin/env python3
# Names each test that skipped in the GoogleTest XML results of a folder,
# with why: a test that skipped passed in ctest's eyes.
# Usage: scripts/report-skips.py RESULTS_DIR
import glob, os, sys
import xml.etree.ElementTree as ET
skipped = []
for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.xml"))):
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as error:
        print(f"unreadable test results {path}: {error}")
        continue
    for case in root.iter("testcase"):
        skip = case.find("skipped")
        if case.get("result") == "skipped" or skip is not None:
            why = (skip.get("message") if skip is not None else "") or ""
            skipped.append(f"{case.get('classname')}.{case.get('name')}: {' '.join(why.split())}")
for line in skipped:
    print("skipped:", line)
print(f"{len(skipped)} tests skipped")
