#include "ide/help/help_dialog.h"

#include <algorithm>

#include "ide/help/help_book.h"
#include "ide/help/rich_ctrl.h"
#include "ide/resource_ids.h"
#include "ide/stored_dialog.h"
#include "interp/run/message_box.h"
#include "platform/gui/painting.h"
#include "platform/gui/rich_edit.h"

namespace {

// In any case. A '?' stands for any character, unless the wanted text begins with one.
std::optional<size_t> FindWords(std::string_view text, std::string_view wanted, size_t from = 0) {
    const bool hasWildcards = !wanted.starts_with('?');
    const auto matches = [=](char c, char w) {
        return ToLower(c) == ToLower(w) || (hasWildcards && w == '?');
    };
    const auto hit = std::ranges::search(text.substr(std::min(from, text.size())), wanted, matches);
    return hit.empty() ? std::nullopt : std::optional<size_t>(hit.begin() - text.begin());
}

class HelpDialog : public StoredDialog {
public:
    HelpDialog();

    bool Open() { return LoadRichEditLibrary() && CreateModeless(); }
    bool ShowWord(const std::string& word);

private:
    struct Visit {
        EntryNumber topic;
        POINT scrollPosition{};  // When the topic was left.
    };

    struct Search {
        std::string text;
        size_t position = 0;  // Behind the last hit in the current topic.
    };

    bool OnInitDialog() override;
    void OnOK() override { OnFind(); }
    void MapButton(UINT id, std::function<void()> handler);
    SIZE MarginsOf(int id) const;
    void OnSize();

    EntryNumber CurrentTopic() const { return history_.empty() ? kNoEntry : history_.back().topic; }
    void ShowHelpTopic(EntryNumber keyword, POINT scrollPosition = {});
    void OnStart();
    void SearchFromStart(const std::string& word);
    void OnBack();
    void OnKeywordChosen();

    void OnFind();
    bool FindInShownText();
    bool FindInOtherTopics();

    HelpPane pane_;
    SIZE paneMargins_{};
    SIZE keywordMargins_{};
    std::optional<HelpBook> book_;
    std::vector<Visit> history_;
    Search search_;
};

HelpDialog::HelpDialog()
    : StoredDialog(IDD_HELP, "Help"), pane_([this](const std::string& link) {
          ShowHelpTopic(book_->LongestKeywordAtStart(link));
      }) {
    auto map = Map(this);
    map.Message(WM_SIZE, &HelpDialog::OnSize)
        .Notification(IDC_HELP_KEYWORD, CBN_EDITCHANGE, [this] { search_ = {}; })
        .Notification(IDC_HELP_KEYWORD, CBN_SELCHANGE, &HelpDialog::OnKeywordChosen);
    for (const UINT id : {WM_CTLCOLORDLG, WM_CTLCOLORBTN}) {
        map.Message(id, [] { return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH)); });
    }
    MapButton(IDC_HELP_START, [this] { OnStart(); });
    MapButton(IDC_HELP_BACK, [this] { OnBack(); });
    MapButton(IDC_HELP_UP, [this] { ShowHelpTopic(book_->TopicAbove(CurrentTopic())); });
    MapButton(IDC_HELP_PREVIOUS, [this] { ShowHelpTopic(book_->TopicBefore(CurrentTopic())); });
    MapButton(IDC_HELP_NEXT, [this] { ShowHelpTopic(book_->TopicAfter(CurrentTopic())); });
    MapButton(IDC_HELP_FIND, [this] { OnFind(); });
}

void HelpDialog::MapButton(UINT id, std::function<void()> handler) {
    Map(this).Command(id, [this, handler] {
        if (book_) handler();
    });
}

bool HelpDialog::OnInitDialog() {
    paneMargins_ = MarginsOf(IDC_HELP_TEXT);
    keywordMargins_ = MarginsOf(IDC_HELP_KEYWORD);
    pane_.SubclassDlgItem(IDC_HELP_TEXT, *this);
    StoredDialog::OnInitDialog();

    history_.clear();
    book_ = HelpBook::Load();
    if (!book_) {
        pane_.ShowText("The help files QuodraH.key and QuodraH.rtf are missing or damaged.");
        return true;
    }
    for (EntryNumber keyword = 1; keyword <= book_->KeywordCount(); ++keyword) {
        SendMessageA(Item(IDC_HELP_KEYWORD), CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(book_->Name(keyword).data()));
    }
    OnStart();
    return false;
}

SIZE HelpDialog::MarginsOf(int id) const {
    const RECT client = ClientRect(Handle());
    RECT control{};
    GetWindowRect(Item(id), &control);
    return {Width(client) - Width(control), Height(client) - Height(control)};
}

void HelpDialog::OnSize() {
    constexpr int kMinKeywordWidth = 64;
    constexpr UINT kSizeOnly = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    const RECT client = ClientRect(Handle());
    SetWindowPos(pane_.Handle(), nullptr, 0, 0, Width(client) - paneMargins_.cx,
                 Height(client) - paneMargins_.cy, kSizeOnly);

    // The height of a combo box is that of its open list.
    RECT list{};
    SendMessageA(Item(IDC_HELP_KEYWORD), CB_GETDROPPEDCONTROLRECT, 0,
                 reinterpret_cast<LPARAM>(&list));
    SetWindowPos(Item(IDC_HELP_KEYWORD), nullptr, 0, 0,
                 std::max<int>(Width(client) - keywordMargins_.cx, kMinKeywordWidth), Height(list),
                 kSizeOnly);
}

bool HelpDialog::ShowWord(const std::string& word) {
    if (!Open() || !book_) return false;
    if (!word.empty()) SetItemText(IDC_HELP_KEYWORD, word);
    if (const EntryNumber keyword = book_->FindKeyword(word)) {
        ShowHelpTopic(keyword);
    } else {
        SearchFromStart(word);
    }
    SetForegroundWindow(Handle());
    return true;
}

// The search goes through the topics from the first. When it leads on to another, the start topic
// was only a step on the way, and Back leads past it to the topic read before; if the search has
// come back to that one, it is one visit.
void HelpDialog::SearchFromStart(const std::string& word) {
    const size_t visits = history_.size();
    OnStart();
    if (word.empty()) return;
    const bool startAdded = history_.size() > visits;
    OnFind();
    if (!startAdded || CurrentTopic() == kStartTopic) return;
    history_.erase(history_.begin() + visits);
    history_.erase(std::ranges::unique(history_, {}, &Visit::topic).begin(), history_.end());
}

void HelpDialog::ShowHelpTopic(EntryNumber keyword, POINT scrollPosition) {
    const EntryNumber topic = book_->TopicOf(keyword);
    if (topic == kNoEntry) return;
    const std::string rtf = book_->TopicRtf(topic);
    if (rtf.empty()) {
        ShowMessageBox("QuodraH.rtf has no text for  \"" + std::string(book_->Name(topic)) + '"',
                       Text(), MB_ICONWARNING);
        return;
    }
    if (!history_.empty()) history_.back().scrollPosition = pane_.ScrollPosition();
    pane_.ShowText(rtf, scrollPosition);
    if (topic != CurrentTopic()) history_.push_back({topic});
    search_.position = 0;
}

void HelpDialog::OnStart() {
    ShowHelpTopic(kStartTopic);
    SetFocus(pane_.Handle());
    search_ = {};
}

void HelpDialog::OnBack() {
    if (history_.size() < 2) return;
    history_.pop_back();
    ShowHelpTopic(history_.back().topic, history_.back().scrollPosition);
}

// The box's field still holds the text from before the choice.
void HelpDialog::OnKeywordChosen() {
    const HWND box = Item(IDC_HELP_KEYWORD);
    const LRESULT item = SendMessageA(box, CB_GETCURSEL, 0, 0);
    if (item == CB_ERR) return;
    std::string text(SendMessageA(box, CB_GETLBTEXTLEN, item, 0), '\0');
    SendMessageA(box, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text.data()));
    ShowHelpTopic(book_->LongestKeywordAtStart(text));
}

void HelpDialog::OnFind() {
    const std::string text = ItemText(IDC_HELP_KEYWORD);
    if (!book_ || text.empty()) return;
    const bool isNew = text != search_.text;
    if (isNew) search_ = {text};
    if (FindInShownText()) return;

    if (const EntryNumber keyword = isNew ? book_->FindKeyword(text) : kNoEntry) {
        ShowHelpTopic(keyword);
    } else if (!FindInOtherTopics()) {
        MessageBeep(MB_OK);
    }
}

bool HelpDialog::FindInShownText() {
    const auto hit = FindWords(pane_.Text(), search_.text, search_.position);
    if (!hit) return false;
    search_.position = *hit + search_.text.size();
    pane_.Highlight({static_cast<LONG>(*hit), static_cast<LONG>(search_.position)});
    return true;
}

// Goes round once, and ends with the current topic from its top.
bool HelpDialog::FindInOtherTopics() {
    const EntryNumber last = CurrentTopic();
    EntryNumber topic = last;
    do {
        topic = std::max(book_->TopicAfter(topic), kStartTopic);
        if (!FindWords(book_->TopicWords(topic), search_.text)) continue;
        ShowHelpTopic(topic);
        if (FindInShownText()) return true;
    } while (topic != last);
    return false;
}

HelpDialog g_HelpDialog;

}  // namespace

void CreateHelpDialog() { g_HelpDialog.Open(); }

bool OpenHelpOnWord(std::string_view word) { return g_HelpDialog.ShowWord(std::string(word)); }
