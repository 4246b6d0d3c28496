#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are missing, from
# the sections named in SCRIVEL_PACKAGES (default: build run test benchmark),
# as root or through sudo. Nothing is asked for when all are installed.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
sections=" ${SCRIVEL_PACKAGES:-build run test benchmark} "

missing=()
section=""
while read -r line; do
  case "$line" in
    ''|'#'*) continue ;;
    '['*']') section=${line#[}; section=${section%]}; continue ;;
  esac
  case "$sections" in *" $section "*) ;; *) continue ;; esac
  if ! dpkg-query -W -f='${Status}' "$line" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$line")
  fi
done < "$repo/scripts/packages.txt"

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root apt-get update -q
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The number-format tests switch the process to a comma locale.
case "$sections" in *" test "*)
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    echo "setup: generating the de_DE.UTF-8 locale"
    as_root sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen >/dev/null
  fi
esac
