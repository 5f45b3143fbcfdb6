// The one way to include the Windows API.
//
// We always call the A or W form of a function by name. The macros that choose between them
// would rename built-ins and members that happen to be spelled the same, so those are removed.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#undef CopyFile
#undef CopyFileEx
#undef CreateDirectory
#undef DeleteFile
#undef DrawText
#undef FindText
#undef FindWindow
#undef GetFileAttributes
#undef GetObject
#undef MessageBox
#undef MoveFile
#undef RemoveDirectory
#undef SetFileAttributes
#undef Yield
