#include "services/files/folders/network_shares.h"

#include "base/ascii.h"
#include "base/flags.h"
#include "platform/files/paths.h"
#include "platform/handle.h"
#include "platform/native/late_imports.h"

namespace {

constexpr std::string_view kServerMark = R"(\\)";

enum class Switch : uint8_t {
    DisplayType = 0x1F,
    WindowsNetwork = 0x20,
    Connected = 0x40,
    Remembered = 0x80,
};

DWORD CloseNetworkSearch(HANDLE search) { return late::WNetCloseEnum(search); }

using NetworkSearch = UniqueHandle<HANDLE, CloseNetworkSearch>;

DWORD OpenPlace(NetworkPlace place, NetworkSearch& search) {
    const auto orNull = [](std::string& text) { return text.empty() ? nullptr : text.data(); };
    NETRESOURCEA container{.dwScope = place.scope,
                           .dwType = RESOURCETYPE_ANY,
                           .dwDisplayType = place.displayType,
                           .dwUsage = place.usage,
                           .lpRemoteName = orNull(place.name),
                           .lpProvider = orNull(place.provider)};
    // Windows takes a container only for the global scope.
    const bool hasContainer = !place.isTop && place.scope == RESOURCE_GLOBALNET;
    return late::WNetOpenEnumA(place.scope, RESOURCETYPE_ANY,
                               RESOURCEUSAGE_CONNECTABLE | RESOURCEUSAGE_CONTAINER,
                               hasContainer ? &container : nullptr, search.Receive());
}

}  // namespace

std::optional<std::string_view> ServerOfPattern(std::string_view pattern) {
    if (!pattern.starts_with(kServerMark)) return std::nullopt;
    const size_t end = pattern.find_first_of("\\/*", kServerMark.size());
    if (end == pattern.npos) return pattern;
    if (!IsSeparator(pattern[end])) return std::nullopt;
    const std::string_view rest = pattern.substr(end + 1);
    return rest.empty() || rest.starts_with('*') ? std::optional(pattern.substr(0, end))
                                                 : std::nullopt;
}

NetworkPlace ParseNetworkPlace(std::string_view server) {
    if (IsPlainServer(server)) return {.name = std::string(server)};
    const std::string_view choice = server.substr(kServerMark.size() + 1);
    if (choice.size() < 2 || choice[1] != '@') return {.isTop = true};

    const auto switches = Flags<Switch>::FromBits(static_cast<uint8_t>(choice[0] - '0'));
    NetworkPlace place{.displayType = (switches & Switch::DisplayType).Bits(),
                       .usage = RESOURCEUSAGE_CONTAINER | RESOURCEUSAGE_CONNECTABLE,
                       .name = std::string(choice.substr(2))};
    if (switches.Has(Switch::WindowsNetwork)) {
        place.usage = RESOURCEUSAGE_CONTAINER | RESOURCEUSAGE_ATTACHED;
        place.provider = "Microsoft Windows Network";
    }
    if (switches.Has(Switch::Connected)) place.scope = RESOURCE_CONNECTED;
    if (switches.Has(Switch::Remembered)) place.scope = RESOURCE_REMEMBERED;
    return place;
}

std::optional<std::string> NetworkEntryName(const NETRESOURCEA& entry, std::string_view server,
                                            std::string_view suffix) {
    if (!entry.lpRemoteName) return std::nullopt;
    std::string name = entry.lpRemoteName;
    if (entry.dwUsage & RESOURCEUSAGE_CONTAINER) return name;
    if (entry.dwType != RESOURCETYPE_DISK) return std::nullopt;
    const std::string prefix = WithTrailingSeparator(server);
    return name.erase(0, StartsWithNoCase(name, prefix) ? prefix.size() : 0).append(suffix);
}

std::optional<std::vector<std::string>> ListNetworkShares(std::string_view server,
                                                          std::string_view suffix) {
    constexpr DWORD kBufferSize = 24576, kAsManyAsFit = ~0u;
    NetworkSearch search;
    if (const DWORD error = OpenPlace(ParseNetworkPlace(server), search); error != NO_ERROR) {
        SetLastError(error);
        return std::nullopt;
    }
    std::vector<std::string> names;
    std::vector<NETRESOURCEA> buffer(kBufferSize / sizeof(NETRESOURCEA));  // Their texts too.
    for (DWORD count = kAsManyAsFit, size = kBufferSize;
         late::WNetEnumResourceA(search.Get(), &count, buffer.data(), &size) == NO_ERROR &&
         count > 0;
         count = kAsManyAsFit, size = kBufferSize) {
        for (DWORD i = 0; i < count; ++i) {
            if (auto name = NetworkEntryName(buffer[i], server, suffix)) names.push_back(*name);
        }
    }
    return names;
}
