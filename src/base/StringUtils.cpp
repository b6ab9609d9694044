/*
 * Separate helpers that cut and lowercase text and ask the system for the time and the processor
 * count.
 */
#include "base/StringUtils.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <ctime>

bool splitString(const std::string& text, std::string& first, std::string& second) {
    size_t blank = text.find(' ');
    if (blank == std::string::npos) return false;
    // text must not be the same string as first, which is overwritten before second is cut.
    first = text.substr(0, blank);
    second = text.substr(blank + 1);
    return true;
}

void chompNewline(std::string& text) {
    size_t end = text.find_last_not_of("\r\n");
    // Finding nothing means the text is empty or all line ends, so all of it goes.
    text.erase(end == std::string::npos ? 0 : end + 1);
}

void strToLower(std::string& text) {
    // tolower is undefined for negative values, hence the cast.
    for (char& c : text) c = char(tolower(static_cast<unsigned char>(c)));
}

void fixProteinName(std::string& name) {
    size_t bar = name.find('|');
    if (bar != std::string::npos) name.erase(bar);
}

std::string generateTimestampStr() {
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0.
    snprintf(text, sizeof text, "%04d-%02d-%02d_%02d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
             local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

unsigned countCPUCores() {
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    // A failed query must not leave the pool without workers.
    return online > 0 ? unsigned(online) : 1u;
}
