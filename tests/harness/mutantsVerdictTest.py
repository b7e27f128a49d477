#!/usr/bin/env python3
"""scripts/mutants judges a mutant by what CTest printed. Each row stands in
for the run that noticed something and for the two runs that confirm it with
a few of CTest's result lines, and checks the verdict and what was run again."""

import importlib.machinery
import sys
import types

# The script has no .py name to be imported by; its loader runs it as a module.
loader = importlib.machinery.SourceFileLoader("mutants", sys.argv[1])
mutants = types.ModuleType(loader.name)
mutants.__file__ = sys.argv[1]
sys.modules[loader.name] = mutants
loader.exec_module(mutants)


def line(name, status):
    """One of CTest's result lines; a status other than Passed is marked as CTest marks it."""
    marked = f"   {status}" if status == "Passed" else f"***{status}"
    return f" 1/3 Test  #1: {name} .................{marked}    0.02 sec"


def output(*lines):
    return "\n".join(["Test project /tree/build", *lines, "", "67% tests passed"]) + "\n"


first = "Suite.First"
second = "Suite.Second"
failedFirst = output(line(first, "Failed"), line(second, "Passed"))
passedBoth = output(line(first, "Passed"), line(second, "Passed"))
timedOutFirst = output(line(first, "Timeout"))
crashedFirst = output(line(first, "Exception: SegFault"))
failedSecondFirst = output(line(second, "Failed"), line(first, "Failed"))
fixtureFailed = output(line("wine.start", "Failed"))

failing = "the test fails"
hanging = f"it hangs (caught by the timeout of {first})"
crashing = f"it recurses (caught by the crash of {first})"
otherHangs = f"it hangs (caught by the timeout of {second})"

named = ["-R", "Suite", "--stop-on-failure", "--parallel", "2"]
rest = ["-E", "Suite", "--stop-on-failure", "--parallel", "2"]
again = {tuple(named): ["-R", "Suite", "--parallel", "2"], tuple(rest): ["-E", "Suite", "--parallel", "2"]}

# name, notice, the tests the run chose, its output, the output run again
# with the mutant and without (None: it did not build), the verdict
rows = [
    ("a failure seen again with the mutant and not without", failing, named, failedFirst, failedFirst, passedBoth, "killed"),
    ("a failure outside the named tests, confirmed in the same run", failing, rest, failedFirst, failedFirst, passedBoth, "killed"),
    ("a failure that passes when run again with the mutant", failing, named, failedFirst, passedBoth, passedBoth, "flaky"),
    ("a failure outside the named tests that fails without the mutant too", failing, rest, failedFirst, failedFirst, failedFirst, "flaky"),
    ("a failure whose test ends otherwise run again", failing, named, failedFirst, timedOutFirst, passedBoth, "flaky"),
    ("a failure whose test does not end when run again", failing, named, failedFirst, output(line(second, "Failed")), passedBoth, "flaky"),
    ("a failure that does not build again without the mutant", failing, named, failedFirst, failedFirst, None, "flaky"),
    ("a failure that does not build again with the mutant", failing, named, failedFirst, None, passedBoth, "flaky"),
    ("another test failing first when run again in full", failing, named, failedFirst, failedSecondFirst, passedBoth, "killed"),
    ("the timeout of the test the notice names", hanging, named, timedOutFirst, timedOutFirst, passedBoth, "killed"),
    ("the timeout of a test the notice does not name", otherHangs, named, timedOutFirst, timedOutFirst, passedBoth, "error"),
    ("a timeout where the notice names a crash", crashing, named, timedOutFirst, timedOutFirst, passedBoth, "error"),
    ("a timeout where the notice names no sign", failing, named, timedOutFirst, timedOutFirst, passedBoth, "error"),
    ("a timeout that the run again without the mutant shows too", hanging, named, timedOutFirst, timedOutFirst, timedOutFirst, "flaky"),
    ("the crash of the test the notice names", crashing, named, crashedFirst, crashedFirst, passedBoth, "killed"),
    ("a crash where the notice names a timeout", hanging, named, crashedFirst, crashedFirst, passedBoth, "error"),
    ("a fixture that failed", failing, named, fixtureFailed, fixtureFailed, passedBoth, "error"),
]

status = 0

for name, notice, arguments, noticedOutput, withMutant, withoutMutant, expected in rows:
    mutant = mutants.Mutant(1, "m", "f", "a", "b", "Suite", notice)
    outcome = mutants.outcomeOf(False, noticedOutput, {"wine.start"})
    noticed = mutants.Noticed(mutants.Selection(arguments, ["program"]), outcome, "log", arguments is named)
    asked = []

    def rerun(selection, mutated):
        asked.append((selection.arguments, selection.targets, mutated))
        return withMutant if mutated else withoutMutant

    verdict, why = mutants.decide(mutant, noticed, rerun)
    problems = []

    if verdict != expected:
        problems.append(f"the verdict was {verdict} ({why}), not {expected}")

    # Whatever was run again was the run that noticed, in full, with the mutant first.
    wanted = [(again[tuple(arguments)], ["program"], True), (again[tuple(arguments)], ["program"], False)]

    if asked != wanted[: len(asked)]:
        problems.append(f"run again as {asked}, not as {wanted}")

    if verdict == "killed" and len(asked) != 2:
        problems.append("counted as killed without both runs again")

    if problems:
        print(f"FAILED: {name}: " + "; ".join(problems), file=sys.stderr)
        status = 1
    else:
        print(f"ok: {name}")

sys.exit(status)
