// An Ogg Vorbis file damaged inside while its pages stay whole, as a faulty tool or a bad copy
// leaves one: one codeword length of the first codebook of its setup header is changed, so the
// book no longer makes a whole prefix code, and the page's checksum is made right again, so that
// libogg passes the damage on to the Vorbis decoder. libvorbis 1.3.7 takes such a setup, and the
// first audio it decodes then divides by zero.
#pragma once

#include <string>

// The file's bytes with that damage; empty when the file is not laid out as expected (a first
// codebook that lists one length for each of its entries).
std::string with_incomplete_codebook(std::string ogg);
