// Picture formatting: fills the fields of a picture text ("@" followed by a run of the picture
// characters < > | 0 .) with text values, aligned, padded, cut or flagged to the field width.
//
// The field's second character sets the alignment: ">", "0" or "." right, "|" centred, "<"
// left; a "." makes a decimal field, a "0" turns a blank at that position into "0". Mode 1
// cuts a value wider than its field, -1 shows it as the field's width in "#", anything else
// lets it stand in full. Values are used one per field; missing values count as "".
// Inserted text is never scanned for fields. Nothing fails: every input gives a result.
#pragma once

#include <string>
#include <vector>

// The text written in place of a value's decimal point in decimal fields.
extern std::string sformatPrecisionChar;

std::string SFormat(const std::string& picture, const std::vector<std::string>& values,
                    int mode);
// Prints the filled picture and a line end to standard output.
void PrintSF(const std::string& picture, const std::vector<std::string>& values, int mode);
// Prints the picture with its values in brackets, the filled picture, then an empty line.
void PrintSFD(const std::string& picture, const std::vector<std::string>& values, int mode);
