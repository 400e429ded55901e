"""Prints what a CTest run found: each failure with its output, each skip with its reason, and the
counts. Exits with 1 when a test failed or none ran."""

import sys
import xml.etree.ElementTree as ET

SKIPPED = "[  SKIPPED ] "


def skip_reason(output):
    for line in output.splitlines():
        if line.startswith(SKIPPED):
            return line[len(SKIPPED):]
    return "not run"


def main(results):
    try:
        cases = list(ET.parse(results).getroot().iter("testcase"))
    except (OSError, ET.ParseError) as error:
        sys.exit(f"CTest left no results in {results}: {error}")
    failed = [case for case in cases if case.get("status") == "fail"]
    skipped = [case for case in cases if case.get("status") in ("skipped", "notrun", "disabled")]
    for case in failed:
        output = (case.findtext("system-out") or "").rstrip()
        print(f"\n--- FAILED: {case.get('name')}\n{output}\n")
    for case in skipped:
        print(f"Skipped: {skip_reason(case.findtext('system-out') or '')}")
    if not cases:
        print("No test ran")
    passed = len(cases) - len(failed) - len(skipped)
    print(f"{passed} passed, {len(failed)} failed, {len(skipped)} skipped")
    return 1 if failed or not cases else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
