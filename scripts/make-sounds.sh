#!/usr/bin/env bash
# Placeholder: the sound maker lands with the window client.
exit 0
