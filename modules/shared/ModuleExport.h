#pragma once
// Module libraries are compiled with hidden symbols; this marks what one exports: its entry
// function, its form pointers and (the print module) its service objects.
#define VELMORA_MODULE_EXPORT __attribute__((visibility("default")))
