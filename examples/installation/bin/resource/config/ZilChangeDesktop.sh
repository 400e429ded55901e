#!/bin/sh
# Stands in for the script that updates the desktop's menus and file types, which takes a while.
echo "ZilChangeDesktop.sh $*"
sleep 2
