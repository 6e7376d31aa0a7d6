# What the end-to-end shell tests share (sourced): each program they start leads a process group
# of its own, and every group is stopped when the test ends, whatever it started in turn; a wait
# that polls with a deadline, where nothing tells when a thing is ready; a failure message.
started_groups=()
stop_started() {
    for group in "${started_groups[@]}"; do
        kill -- "-$group" 2>/dev/null || true
    done
}
trap stop_started EXIT

# Call right after "setsid PROGRAM ... &".
remember_group() {
    started_groups+=("$1")
}

# wait_for COMMAND...: true once COMMAND succeeds, false after 30 seconds of trying.
wait_for() {
    local tries
    for ((tries = 0; tries < 300; ++tries)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

fail() {
    echo "$*" >&2
    exit 1
}
