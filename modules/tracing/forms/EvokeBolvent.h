#pragma once
// The tracing module's entry, exported undecorated: shows the task modally and returns when the
// task screen has closed and its forms are destroyed.
extern "C" void EvokeBolvent();
