/*
 * Storage for the three shared title lists; each starts empty.
 */
#include "list_titles.h"

std::vector<std::string> staff_titles;
std::vector<std::string> attendance_titles;
std::vector<std::string> resigned_titles;
