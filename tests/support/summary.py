"""Prints what a CTest run found: each failure with its output, each skip with its reason, and the
counts; exits with 1 when a test failed. Where CTest ran no test, as when it lists them or shows its
help, prints what it printed instead, and exits as it did.

    summary.py RESULTS LOG STATUS

RESULTS is CTest's JUnit file, LOG what CTest printed, STATUS its exit status."""

import re
import sys
import xml.etree.ElementTree as ET

SKIPPED = "[  SKIPPED ] "
# CTest's closing list of failures gives each one's kind: "Failed", "Timeout", "SEGFAULT", ...
VERDICT = re.compile(r"^\s*\d+ - (\S+) \((.+)\)$")


def skip_reason(output):
    for line in output.splitlines():
        if line.startswith(SKIPPED):
            return line[len(SKIPPED):]
    return "not run"


def verdicts(log):
    found = {}
    for line in log.splitlines():
        match = VERDICT.match(line)
        if match:
            found[match.group(1)] = match.group(2)
    return found


def test_cases(results):
    try:
        return list(ET.parse(results).getroot().iter("testcase"))
    except (OSError, ET.ParseError):
        return []


def main(results, log_path, status):
    with open(log_path, encoding="utf-8", errors="replace") as log_file:
        log = log_file.read()
    cases = test_cases(results)
    if not cases:
        print(log, end="")
        return status
    kinds = verdicts(log)
    failed = [case for case in cases if case.get("status") == "fail"]
    skipped = [case for case in cases if case.get("status") in ("skipped", "notrun", "disabled")]
    for case in failed:
        name = case.get("name")
        output = (case.findtext("system-out") or "").rstrip()
        kind = kinds.get(name, "Failed")
        heading = name if kind == "Failed" else f"{name} ({kind})"
        print(f"\n--- FAILED: {heading}\n{output}\n")
    for case in skipped:
        print(f"Skipped: {skip_reason(case.findtext('system-out') or '')}")
    passed = len(cases) - len(failed) - len(skipped)
    print(f"{passed} passed, {len(failed)} failed, {len(skipped)} skipped")
    return 1 if failed else status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], int(sys.argv[3])))
