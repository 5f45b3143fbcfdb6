// What ListFiles finds above the folders of a network: the shares of a server, or the servers.
//
//     \\server     its shares
//     \\@          the top of the network
//     \\@c@name    the container `name`, as the switches in the character c describe it
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32.h"

#include <winnetwk.h>

// The "\\server" of a pattern that names no share, and otherwise nothing.
std::optional<std::string_view> ServerOfPattern(std::string_view pattern);

// The container to look into.
struct NetworkPlace {
    bool isTop = false;
    DWORD scope = RESOURCE_GLOBALNET;
    DWORD displayType = RESOURCEDISPLAYTYPE_SERVER;
    DWORD usage = RESOURCEUSAGE_CONTAINER;
    std::string name;
    std::string provider;
};

inline bool IsPlainServer(std::string_view server) { return !server.starts_with(R"(\\@)"); }

NetworkPlace ParseNetworkPlace(std::string_view server);

// How one entry is listed: a container by its full name, a disk by what follows the server's name
// and with the suffix. Nothing for anything else.
std::optional<std::string> NetworkEntryName(const NETRESOURCEA& entry, std::string_view server,
                                            std::string_view suffix);

// Nothing if the place cannot be opened; GetLastError has the reason.
std::optional<std::vector<std::string>> ListNetworkShares(std::string_view server,
                                                          std::string_view suffix);
