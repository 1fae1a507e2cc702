/*
 * Fetches the testing variant and the latest announced app version from the configuration server
 * through one shared request queue. The variant answer is written into KPDefaultHelper and
 * reported to analytics and the crash reporter. The version answer is compared with the running
 * app's version to set appHasNewerVersion_. Each request raises requestsSent_ when it is sent, and
 * its success or failure block runs only after the answer is decoded.
 */
#include "services/ServerConfigManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "model/KPDefaultHelper.h"
#include "model/KPServerSettings.h"
#include "platform/AppInfo.h"
#include "platform/Log.h"
#include "services/CrashReporter.h"
#include "services/LocalyticsEventsManager.h"

namespace zel {
namespace {

// Empty blocks are allowed: calling an empty std::function would throw bad_function_call.
void run(const ServerConfigManager::Block& block) {
    if (block) block();
}

// The cast keeps chars above 127, which are negative here, away from isdigit, which is undefined
// for them.
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Removes only spaces, so "1. 2" becomes "1.2". Tabs and other whitespace stay.
std::string withoutBlanks(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// Compares two runs of digits by value: leading zeros dropped, then the longer run is the larger,
// then the digits in order. So no run is too long to compare.
int compareDigitRuns(std::string_view a, std::string_view b) {
    // A run made only of zeros trims to empty, so "000" equals "0".
    const auto trim = [](std::string_view run) {
        const auto first = run.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view{} : run.substr(first);
    };
    a = trim(a);
    b = trim(b);
    // Example: "007" and "10" trim to "7" and "10". The shorter run is the smaller, so the result
    // is -1.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Returns the index just past the digits that start at from. It returns from itself when from is
// at the end or text[from] is not a digit.
std::size_t digitRunEnd(const std::string& text, std::size_t from) {
    while (from < text.size() && isDigit(text[from])) ++from;
    return from;
}

// The reply's variant number: a number, or a text holding one; none when the value is of another kind.
std::optional<long> variantNumberOf(const plat::Value& value) {
    if (value.isNumber()) return static_cast<long>(value.asInteger());
    if (value.isString()) {
        const std::string text = value.asString();
        long number = 0;
        // from_chars must consume the whole text. "12" gives 12, while "12a", " 12", "+12", an
        // empty text or a value beyond long's range give none.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error == std::errc{} && end == text.data() + text.size()) return number;
    }
    return std::nullopt;
}

// A null value counts as absent, the same as a missing key.
bool isMissing(const plat::Value* value) { return value == nullptr || value->isNull(); }

// An absent field clears what is stored (number 0, no name). A present field of the wrong kind
// keeps the stored value and only logs a warning. Number and name are handled separately, so one
// can change while the other stays.
void takeVariant(const plat::Value& reply) {
    const plat::Value* number = reply.find("variantVersion");
    if (isMissing(number)) {
        KPDefaultHelper::setVariantVersionNumber(0);
    } else if (const auto parsed = variantNumberOf(*number)) {
        KPDefaultHelper::setVariantVersionNumber(*parsed);
    } else {
        plat::logWarning("configuration: \"variantVersion\" is not a number; the stored variant stays");
    }
    const plat::Value* name = reply.find("variantName");
    if (isMissing(name)) {
        KPDefaultHelper::setVariantVersionName(std::nullopt);
    } else if (name->isString()) {
        KPDefaultHelper::setVariantVersionName(name->asString());
    } else {
        plat::logWarning("configuration: \"variantName\" is not a text; the stored name stays");
    }
}

// With or without an answer, analytics and the crash reporter report the variant now stored (this
// answer's, an earlier run's, or none).
void reportStoredVariant() {
    LocalyticsEventsManager::sharedManager().setCustomDimensionTestingVariant();
    CrashReporter::sharedReporter().setObjectValue(KPDefaultHelper::getVariantVersionName().value_or(""), "variantName");
}

}  // namespace

// A function-local static: one instance for the whole program, built on the first call.
ServerConfigManager& ServerConfigManager::sharedClient() {
    static ServerConfigManager client;
    return client;
}

void ServerConfigManager::reset() {
    // Answers still to come are dropped unanswered: nothing of an earlier test may run later.
    queue_ = KPServerRequestQueue();
    appHasNewerVersion_ = false;
    hasShownNewVersionMessage_ = false;
    requestsSent_ = 0;
}

// Returns true only when first orders strictly after second. Digit runs compare by value and other
// characters byte by byte. Example: "1.10" against "1.9": the runs 1 and 1 tie, the dots match,
// then 10 beats 9, so true. Equal texts give false.
bool ServerConfigManager::versionComparison(const std::string& first, const std::string& second) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < first.size() && j < second.size()) {
        // A digit facing a non-digit is not a run comparison: it falls through to the byte
        // comparison below.
        if (isDigit(first[i]) && isDigit(second[j])) {
            const std::size_t endI = digitRunEnd(first, i);
            const std::size_t endJ = digitRunEnd(second, j);
            const int order = compareDigitRuns(std::string_view(first).substr(i, endI - i),
                                               std::string_view(second).substr(j, endJ - j));
            if (order != 0) return order > 0;
            i = endI;
            // The runs can differ in length ("01" against "1"), so each index jumps to the end of
            // its own run.
            j = endJ;
            continue;
        }
        if (first[i] != second[j]) {
            return static_cast<unsigned char>(first[i]) > static_cast<unsigned char>(second[j]);
        }
        ++i;
        ++j;
    }
    // One text is a prefix of the other: the longer orders after.
    return i < first.size();
}

void ServerConfigManager::getABTestTagWithSuccess(Block success, Block failure) {
    // Counted when the request is sent, not when it is answered.
    ++requestsSent_;
    const KPServerRequest request =
        makeGetRequest(KPServerSettings::fromSettings().configurationServer, kVariantPath,
                       {{"testingVariantGroup", std::to_string(KPDefaultHelper::getVariantGroup())}},
                       kVariantTimeoutSeconds);
    // This handler captures only the blocks, not this. It works through free functions and the
    // stored defaults alone.
    queue_.send(request, [success = std::move(success), failure = std::move(failure)](auto response) {
        const auto reply = decodeServerReply(response, "configuration: variant");
        // A decoded reply that is not an object is warned about and then takes the failure path,
        // just as a reply that could not be decoded does.
        if (reply && !reply->isMap()) plat::logWarning("configuration: the variant answer is not an object");
        if (!reply || !reply->isMap()) {
            reportStoredVariant();
            run(failure);
            return;
        }
        // takeVariant must run before reportStoredVariant, because the reporting reads what it
        // stored.
        takeVariant(*reply);
        reportStoredVariant();
        run(success);
    });
}

void ServerConfigManager::getVersionInfoWithSuccess(Block success, Block failure) {
    ++requestsSent_;
    const KPServerRequest request =
        makeGetRequest(KPServerSettings::fromSettings().configurationServer, kVersionPath, {{"country", "global"}},
                       kVersionTimeoutSeconds);
    // This handler captures this so that it can set appHasNewerVersion_.
    queue_.send(request, [this, success = std::move(success), failure = std::move(failure)](auto response) {
        const auto reply = decodeServerReply(response, "configuration: version");
        // Only a reply that could not be decoded fails. A decoded non-object still takes the
        // success path, with appHasNewerVersion_ false.
        if (!reply) {
            appHasNewerVersion_ = false;
            run(failure);
            return;
        }
        if (!reply->isMap()) plat::logWarning("configuration: the version answer is not an object");
        // latest stays null for a non-object reply. A latestVersion that is not a text only logs a
        // warning and counts as not newer. Spaces are stripped from both versions before they are
        // compared.
        const plat::Value* latest = reply->isMap() ? reply->find("latestVersion") : nullptr;
        if (latest && !latest->isNull() && !latest->isString()) {
            plat::logWarning("configuration: \"latestVersion\" is not a text");
        }
        // A missing announced version is never newer.
        appHasNewerVersion_ = latest && latest->isString() &&
                              versionComparison(withoutBlanks(latest->asString()), withoutBlanks(plat::appShortVersion()));
        run(success);
    });
}

}  // namespace zel
