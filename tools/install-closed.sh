#!/usr/bin/env bash
# A closed installation: the program directory is root's and read-only to everyone else; the
# data directory belongs to the lab group and is closed to others; the main program runs with
# the lab group's rights (set-group-ID), so the students reach the data only through it, and
# the file zul.conf beside it names the data directory and the teachers' group.
#
#   tools/install-closed.sh FROM PREFIX DATA LAB TEACHERS
#     FROM      the built programs: build/zul or build/zul-onefile
#     PREFIX    the program directory to install, e.g. /opt/zul
#     DATA      the data directory it serves, e.g. /srv/zul/data (made when missing; files
#               already there are given to the lab group and closed to others)
#     LAB       the lab group (the program's rights), e.g. zul-lab
#     TEACHERS  the teachers' group (manager mode, proof-reading), e.g. zul-teachers
# Run as root. An existing PREFIX/zul.conf is kept as it is (a teacher may have set the keys
# or the printer in it); a new one is written otherwise.
set -euo pipefail

say() { printf '%s\n' "$*" >&2; }
die() { say "install-closed: $*"; exit 1; }

[ $# -eq 5 ] || die "нужно пять параметров: ОТКУДА КАТАЛОГ_ПРОГРАММЫ КАТАЛОГ_ДАННЫХ ГРУППА_КЛАССА ГРУППА_ПРЕПОДАВАТЕЛЕЙ"
from=$1 prefix=$2 data=$3 lab=$4 teachers=$5
[ "$(id -u)" -eq 0 ] || die "нужны права root"
case $prefix in /*) ;; *) die "каталог программы должен быть полным путем: $prefix" ;; esac
case $data in /*) ;; *) die "каталог данных должен быть полным путем: $data" ;; esac
[ -x "$from/Zul_MAIN.PRG" ] || die "нет программы $from/Zul_MAIN.PRG (соберите: make build или make onefile)"
getent group "$lab" >/dev/null || [[ $lab =~ ^[0-9]+$ ]] || die "нет группы $lab (groupadd $lab)"
getent group "$teachers" >/dev/null || [[ $teachers =~ ^[0-9]+$ ]] || die "нет группы $teachers (groupadd $teachers)"
case $(realpath -m "$data")/ in "$(realpath -m "$prefix")"/*) die "каталог данных не может лежать в каталоге программы" ;; esac

# The program directory: root's, nobody else writes it. Every directory above it must be
# root's alone too, or the program does not trust its zul.conf.
install -d -o root -g root -m 755 "$prefix"
for f in "$from"/*; do
  name=$(basename "$f")
  case $name in
    Zul_MAIN.PRG) install -o root -g "$lab" -m 2755 "$f" "$prefix/$name" ;;
    mgrstart | teststart) install -o root -g root -m 755 "$f" "$prefix/$name" ;;
    *.DEF | *.TBL | help-ats.* | nazv) install -o root -g root -m 644 "$f" "$prefix/$name" ;;
  esac
done

conf=$prefix/zul.conf
if [ -e "$conf" ]; then
  say "install-closed: $conf уже есть и оставлен как был"
else
  tmp=$(mktemp "$prefix/.zul.conf.XXXXXX")
  cat >"$tmp" <<EOF
# Закрытая установка ЗОРНАВИТЕЛЯ. Файл правит только root.
# Каталог данных (можно несколько строк ZUL=; первый берется, когда каталог не указан).
ZUL=$data
# Группа преподавателей: только ей доступны режим менеджера и режим проверки тем.
ZUL_TEACHERS=$teachers
# Ключи режимов (их передают mgrstart и teststart) и принтер, вместо переменных окружения:
#ZUL_MANAGER_KEY=LAMPOR
#ZUL_TESTING_KEY=DUNKEL
#ZUL_PRINTER=lp:ОЧЕРЕДЬ
EOF
  chown root:root "$tmp"
  chmod 644 "$tmp"
  mv "$tmp" "$conf"
fi

# The data directory: the lab group's, closed to everyone else; new files take its group.
install -d -o root -g "$lab" -m 2770 "$data"
chgrp -R "$lab" "$data"
find "$data" -type d -exec chmod 2770 {} +
find "$data" -type f -exec chmod 660 {} +

say "install-closed: программа в $prefix (Zul_MAIN.PRG с правами группы $lab), данные в $data"
