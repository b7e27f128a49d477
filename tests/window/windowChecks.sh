# Helpers shared by the real-window tests; sourced, not run.
#
# Every step waits for the state it needs, as the screen shows it, up to a
# time limit: the window mapped, a page drawn, a question up or gone, the
# process ended. Nothing waits a fixed time and hopes. The caller sets
# `xtool` (the X helper) and `screenshots` (a folder) before sourcing.

# A failure keeps a picture of the whole screen for the reader.
fail() {
    echo "FAIL: $*" >&2
    mkdir -p "$screenshots" && import -window root "$screenshots/failure.png" 2>/dev/null || true
    exit 1
}

requireDisplay() {
    [[ -n "${DISPLAY:-}" ]] || fail "no X display; run through scripts/test"
}

# Generous: it is only reached when something is wrong, and a loaded
# two-core machine running Wine is slow.
stateTimeout=${QUIBOR_WINDOW_TIMEOUT:-60}

title="QUIBOR Installer"

# What each state of the wizard shows, and no other does: colours of the
# theme inside rectangles of the 600 x 480 client area (see quibor_xtool).
# The licence page has its dark text box down the left edge; the options
# page has the folder chooser's "..." button and the page colour there; the
# finish page shows its result line in green or red, the options page its
# Max folder check in red.
declare -A stateChecks=(
    [licence]="404040@14,380,6,40"
    [options]="A6A6A6@538,276,24,20 303030@14,380,6,40"
    [options-invalid]="A6A6A6@538,276,24,20 FF5252@12,296,576,22"
    [options-valid]="A6A6A6@538,276,24,20 !FF5252@12,296,576,22"
    [finish-success]="52FF67@12,154,576,22"
    [finish-failure]="FF5252@12,154,576,22"
)

# Starts the installer with the given command and waits for its window to
# show the licence page: from then on it takes input. Sets pid and window.
start() {
    "$@" </dev/null &
    pid=$!
    window=$("$xtool" find "$stateTimeout" "$title" "$pid") || fail "the wizard's window did not appear"
    expectState licence
}

# Waits until the window shows the state, then takes a screenshot of it
# named by the second argument, if one is given.
expectState() {
    local state=$1 shot=${2:-}
    [[ -n "${stateChecks[$state]:-}" ]] || fail "unknown state $state"
    # shellcheck disable=SC2086
    "$xtool" shows "$stateTimeout" "$window" ${stateChecks[$state]} || fail "the window does not show the $state page"
    [[ -z "$shot" ]] || shoot "$window" "$shot"
}

# A picture of a window as it is on the screen. Wine draws into a window of
# its own inside the one found by title, so the screen is what is read.
shoot() {
    local target=$1 name=$2 geometry
    geometry=$(xwininfo -id "$target" | awk '
        /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /^ *Width/ { w = $2 } /^ *Height/ { h = $2 }
        END { printf "%dx%d+%d+%d", w, h, x, y }')
    mkdir -p "$screenshots"
    import -window root -crop "$geometry" +repage "$screenshots/$name.png" || fail "no screenshot $name"
}

# Window coordinates of the wizard's controls.
declare -A controls=(
    [next]="448 462"
    [cancel]="552 462"
    [chooser]="549 285"
)

# Clicks a control of the wizard; the caller has waited for the page that
# shows it.
press() {
    # shellcheck disable=SC2086
    xdotool mousemove --window "$window" ${controls[$1]} click 1
}

# Waits for a question (by default the one Cancel asks; the second argument
# names another by its title) and answers it "yes" or "no". The caller
# describes the system's question: questionDrawn (checks that hold once it is
# drawn) and the keys questionYes and questionNo. A window that
# goes away while it is looked at (JUCE may replace an alert's window as it
# comes up) is not the question: the next one is looked for.
answerQuestion() {
    local key question status questionTitle=${2:-$title} deadline=$((SECONDS + stateTimeout))
    [[ $1 == yes ]] && key=$questionYes || key=$questionNo
    while ((SECONDS < deadline)); do
        question=$("$xtool" find "$stateTimeout" "$questionTitle" "$pid" "$window") || fail "no question appeared"
        status=0
        # shellcheck disable=SC2086
        "$xtool" shows "$stateTimeout" "$question" $questionDrawn || status=$?
        if ((status == 0)); then
            shoot "$question" question
            timeout "$stateTimeout" xdotool windowfocus --sync "$question" key "$key" || fail "the question took no keys"
            "$xtool" gone "$stateTimeout" "$question" || fail "the question stayed after $key"
            return 0
        fi
        ((status == 3)) || fail "the question was not drawn"
    done
    fail "no question stayed long enough to be answered"
}

# Presses a key in the wizard's window, giving the window the keyboard first
# as a window manager gives it to a window that comes up.
pressKey() {
    timeout "$stateTimeout" xdotool windowfocus --sync "$window" key "$1" || fail "the window took no key $1"
}

# On the licence page of a started wizard, with the keyboard alone: Enter on
# Next, Enter on Install, up to the green finish page.
installByKeyboard() {
    pressKey Return
    expectState options keys-options
    pressKey Return
    expectState finish-success keys-finish
}

# On the licence page of a started wizard: Escape asks as Cancel does; No
# keeps the page and the program, Yes ends it. What No keeps shows only in
# what comes next: the licence page, still there, moves on to the options
# page.
expectEscapeQuestion() {
    pressKey Escape
    answerQuestion no
    pressKey Return
    expectState options
    pressKey Escape
    answerQuestion yes
    expectEnd "Escape, Yes"
}

# On the licence page of a started wizard: Cancel asks; No keeps the page and
# the program, Yes ends it. As with Escape, the page that No kept moves on.
expectCancelQuestion() {
    press cancel
    answerQuestion no
    press next
    expectState options
    press cancel
    answerQuestion yes
    expectEnd "Cancel, Yes"
}

# On the licence page of a started wizard whose data folder holds a file
# named "help" (given), where the manual's folder belongs: Install ends on the
# finish page in red, the file stays, and Cancel answered Yes ends the program
# with a status that tells the installation failed.
expectFailedInstallation() {
    local blocker=$1
    press next
    expectState options
    press next
    expectState finish-failure finish-failure
    [[ -f "$blocker" ]] || fail "the file in the way was touched"
    press cancel
    answerQuestion yes
    expectEnd "Cancel after a failure" 1
}

# Starts the installer where the data location (given) records a newer
# version than this one: it asks before anything else, and No ends it with
# none of the product's files written. The answer waits until the wizard's
# first page is drawn beside the question: a key sent while the window is
# still coming up was once not taken by the question under load.
expectNewerVersionRefused() {
    local dataLocation=$1 device=$2
    shift 2
    local before
    mkdir -p "$dataLocation"
    echo 9.0.0 > "$dataLocation/installed_version.val"
    before=$(listFiles "$dataLocation" "$(dirname "$device")")
    start "$@"
    answerQuestion no "Overwrite Newer Version?"
    # Once the process has ended nothing more can be written: every file in
    # the product's folders is then as it was before the start.
    expectEnd "Overwrite Newer Version, No"
    [[ $(listFiles "$dataLocation" "$(dirname "$device")") == "$before" ]] || fail "files were written or changed after No"
}

# Every file and folder below the given folders, with its size and time of change.
listFiles() {
    find "$@" -printf '%p %s %T@\n' 2>/dev/null | sort
}

# The window's client area is 600 x 480 and the window manager is told it
# can be neither smaller nor larger.
expectFixedSize() {
    local target=$1 info hints
    info=$(xwininfo -id "$target")
    grep -q '^ *Width: 600$' <<<"$info" || fail "client width is not 600: $info"
    grep -q '^ *Height: 480$' <<<"$info" || fail "client height is not 480: $info"

    hints=$(xprop -id "$target" WM_NORMAL_HINTS)
    grep -q 'program specified minimum size: 600 by 480' <<<"$hints" || fail "minimum size hint: $hints"
    grep -q 'program specified maximum size: 600 by 480' <<<"$hints" || fail "maximum size hint: $hints"
}

# Waits for the process to end and expects its status (by default 0).
expectEnd() {
    local what=$1 expected=${2:-0} deadline=$((SECONDS + stateTimeout)) status=0
    while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "$what: the process did not end"
    wait "$pid" || status=$?
    ((status == expected)) || fail "$what: the process ended with status $status, not $expected"
    pid=
}

stopInstaller() {
    [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null || true
}
