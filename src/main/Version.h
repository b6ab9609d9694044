#pragma once

// The version kept in CMakeLists.txt, such as "0.2.0".
const char* tolvarVersion();
