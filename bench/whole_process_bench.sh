#!/usr/bin/env bash
# Whole processes side by side on the same log, as a user compares them: a load that
# prints nothing against `wc -l`, and the searches against `grep -c -E` of the same
# half- and full-width alternatives. Each command runs several times in turn with the
# others and its best wall time counts. Prints one ratio line per measure ("...: 1.2x").
#
# usage: whole_process_bench.sh MIRUKA_CLI LOG [LABEL]
set -euo pipefail
cli=$1
log=$2
label=${3:-$(basename "$log")}
runs=${MIRUKA_BENCH_RUNS:-9}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
export LC_ALL=C

# Microseconds of one run; the output goes to a file (grep stops at its first match
# when its output is /dev/null).
run_us() {
    local t0=$EPOCHREALTIME
    "$@" > "$out" 2>&1 || true
    local t1=$EPOCHREALTIME
    echo $(( ${t1/./} - ${t0/./} ))
}

# The half- and full-width alternatives of the two search texts, in cp932 for grep.
nowhere=$(printf '(ﾃ|テ)(ｽ|ス)(ﾄ|ト)' | iconv -f UTF-8 -t CP932)
most=$(printf '(ﾐ|ミ)(ﾙ|ル)(ｶ|カ)' | iconv -f UTF-8 -t CP932)

names=(wc titles grep_nowhere search_nowhere grep_most search_most)
measure() {
    case $1 in
    wc) wc -l "$log" ;;
    titles) "$cli" titles --select-id ABSENT "$log" ;;
    grep_nowhere) grep -c -E "$nowhere" "$log" ;;
    search_nowhere) "$cli" dump --search ﾃｽﾄ "$log" ;;
    grep_most) grep -c -E "$most" "$log" ;;
    search_most) "$cli" dump --search ﾐﾙｶ "$log" ;;
    esac
}
declare -A best
for name in "${names[@]}"; do best[$name]=999999999; done
for ((r = 0; r < runs; ++r)); do
    for name in "${names[@]}"; do
        us=$(run_us measure "$name")
        (( us < best[$name] )) && best[$name]=$us
    done
done

ms() { printf '%d.%d' $(( $1 / 1000 )) $(( $1 % 1000 / 100 )); }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
for n in "${names[@]}"; do printf '%s %s: %s ms\n' "$label" "$n" "$(ms ${best[$n]})"; done
echo "$label titles --select-id ABSENT / wc -l: $(ratio ${best[titles]} ${best[wc]})x (target: 3x at most)"
echo "$label dump --search ﾃｽﾄ / grep -c -E: $(ratio ${best[search_nowhere]} ${best[grep_nowhere]})x (found nowhere; target: 1.5x at most)"
echo "$label dump --search ﾐﾙｶ / grep -c -E: $(ratio ${best[search_most]} ${best[grep_most]})x (found in most articles; target: 1.5x at most)"
