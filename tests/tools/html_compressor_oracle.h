#pragma once

#include "tools/compressor/html_compressor.h"

#include <string>

// The compression rules written the plain way: every match edits the string
// and moves the tail, exactly as the rules are stated. Quadratic, so it only
// serves as the reference the fast engine is checked against.
namespace compressor_oracle {

std::string compress(std::string text, const THTMLCompressor::Options &options);

} // namespace compressor_oracle
