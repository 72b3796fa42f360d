#pragma once
// The print module's entry, exported undecorated: shows the print collection window for the
// launcher's advice code and returns 1 when it has closed and its forms are destroyed.
extern "C" int EvokePR(int adviceCode);
