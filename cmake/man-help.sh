#!/bin/sh
# What help2man reads of a program: its own output, with the usage's further
# lines ("       lab-render ...") marked as help2man knows further synopses.
# LAB_MAN_PROGRAM names the program; the arguments are help2man's.
"$LAB_MAN_PROGRAM" "$@" | sed 's/^       \([a-z-]*\) /  or:  \1 /'
