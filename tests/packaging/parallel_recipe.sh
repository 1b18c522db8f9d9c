#!/usr/bin/env bash
# Runs the README's GNU parallel recipe for many machines against this one:
# an sshd of the test's own on the loopback address, with keys made for the
# run, stands in for the other machines. Exits 77 (skipped, with the reason)
# where sshd or parallel cannot be had.
set -euo pipefail
readme="$1"
batch="$(readlink -f "$2")"
work="$(mktemp -d)"
cleanup() {
    if [ -f "$work/sshd.pid" ]; then kill "$(cat "$work/sshd.pid")" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
skip() {
    echo "skipped: $*"
    exit 77
}

command -v parallel >/dev/null || skip "GNU parallel is not installed"
[ -x /usr/sbin/sshd ] || skip "openssh-server is not installed"
recipe="$(grep -m1 '^parallel ' "$readme")" || { echo "no parallel recipe in $readme"; exit 1; }

ssh-keygen -q -t ed25519 -N '' -f "$work/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$work/user_key"
cp "$work/user_key.pub" "$work/authorized_keys"
port=$((20000 + RANDOM % 20000))
cat > "$work/sshd_config" <<CONFIG
Port $port
ListenAddress 127.0.0.1
HostKey $work/host_key
AuthorizedKeysFile $work/authorized_keys
PidFile $work/sshd.pid
PasswordAuthentication no
KbdInteractiveAuthentication no
PubkeyAuthentication yes
PermitRootLogin prohibit-password
StrictModes no
UsePAM no
CONFIG
mkdir -p /run/sshd 2>/dev/null || true
/usr/sbin/sshd -f "$work/sshd_config" -E "$work/sshd.log" ||
    skip "sshd does not start here: $(cat "$work/sshd.log" 2>/dev/null)"
ssh="ssh -i $work/user_key -p $port -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null -o BatchMode=yes -o LogLevel=ERROR"
for _ in $(seq 50); do
    if $ssh 127.0.0.1 true 2>/dev/null; then break; fi
    sleep 0.1
done
$ssh 127.0.0.1 true || skip "no login over ssh to 127.0.0.1: $(cat "$work/sshd.log")"

# Pages to read, drawn for the run, where the recipe looks for them.
mkdir "$work/scans"
cd "$work"
/usr/bin/python3 - <<'DRAW'
from PIL import Image, ImageDraw, ImageFont
font = ImageFont.truetype('/usr/share/fonts/truetype/nanum/NanumGothic.ttf', 40)
for n in range(1, 4):
    page = Image.new('L', (1400, 300), 255)
    ImageDraw.Draw(page).text((80, 120), f'원격 기계에서 읽은 {n}번째 쪽', font=font, fill=0)
    page.save(f'scans/page{n}.png')
DRAW

# The recipe as the README gives it, with this machine for the others and the
# built command for the installed one.
run="${recipe//fulltext-ocr/$batch}"
run="$(sed -E 's|-S [^ ]+|-S 2/127.0.0.1|' <<<"$run")"
PARALLEL_SSH="$ssh" PARALLEL=--will-cite eval "$run"
for page in scans/*.png; do
    result="${page%.png}.txt"
    grep -q '번째 쪽' "$result" || { echo "no result came back for $page"; ls -la scans; exit 1; }
done
echo "the recipe read $(ls scans/*.png | wc -l) pages over ssh"
