/*
 * Checks the request side and the reply side of the server transport. One part covers form
 * escaping and sorted form encoding, and building GET and form-POST requests from a base URL, a
 * path and fields. The other covers the gate decodeServerReply puts on a reply's status, content
 * type, body and size before it hands back parsed JSON. Refused replies are expected to log a
 * reason together with the server's name.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Log.h"
#include "services/KPServerTransport.h"

namespace zel::test {
namespace {

// Only letters, digits and - . _ ~ pass through. Every other byte, space included, becomes % and
// two upper-case hex digits, so space is %20 rather than +. A multibyte UTF-8 character becomes
// one escape per byte, and the empty string stays empty.
TEST(KPServerTransport, FormEscapingLeavesOnlyUnreservedCharactersAsThey) {
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a+b/c==", "a%2Bb%2Fc%3D%3D"},
        {":/?&=;+!@#$()',*", "%3A%2F%3F%26%3D%3B%2B%21%40%23%24%28%29%27%2C%2A"},
        {"two words", "two%20words"},
        {"Zo\xC3\xAB", "Zo%C3%AB"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formEscape(c.text), c.escaped);
    }
}

TEST(KPServerTransport, RequestsCarryTheirFieldsSortedByName) {
    // B comes before b and both before scores, as byte order gives (0x42 < 0x62). Names and values
    // are escaped alike, and ~ inside a value is kept.
    const KPFormFields fields{{"scores", "puzzle1:2~puzzle3:4"}, {"b", "x y"}, {"B", "+"}};
    EXPECT_EQ(formEncode(fields), "B=%2B&b=x%20y&scores=puzzle1%3A2~puzzle3%3A4");

    // A GET appends the encoded fields after ? to base plus path, carries no body or content type,
    // and passes the timeout through unchanged.
    const KPServerRequest get = makeGetRequest("https://host", "/a.json", fields, 1.5);
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.url, "https://host/a.json?B=%2B&b=x%20y&scores=puzzle1%3A2~puzzle3%3A4");
    EXPECT_EQ(get.body, "");
    EXPECT_EQ(get.contentType, "");
    EXPECT_EQ(get.timeoutSeconds, 1.5);
    // With no fields, no ? is appended at all.
    EXPECT_EQ(makeGetRequest("https://host", "/a.json", {}, 1.0).url, "https://host/a.json");

    // A POST keeps the URL bare and moves the same encoded string into the body, under the form
    // content type with its charset.
    const KPServerRequest post = makeFormPostRequest("https://host", "/up", fields, 0.0);
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.url, "https://host/up");
    EXPECT_EQ(post.contentType, "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(post.body, "B=%2B&b=x%20y&scores=puzzle1%3A2~puzzle3%3A4");
}

// A JSON array of `size` bytes: brackets around blanks.
std::string jsonOfSize(std::size_t size) { return "[" + std::string(size - 2, ' ') + "]"; }

// The cases cover the 2xx bounds, bodies that do not parse, and content types matched
// case-insensitively with anything after ; ignored. They also cover a near-miss type, a missing
// reply, and the size limit at exactly kMaxServerReplyBytes and one byte past it.
TEST(KPServerTransport, OnlyA2xxAnswerOfAJsonTypeAndBodyDecodes) {
    const struct {
        const char* name;
        std::optional<KPServerResponse> response;
        bool decodes;
        const char* logged;
    } cases[] = {
        {"object", KPServerResponse{200, R"({"a": 1})", "application/json"}, true, nullptr},
        {"created, array", KPServerResponse{201, "[1]", "application/json"}, true, nullptr},
        {"299", KPServerResponse{299, "{}", "application/json"}, true, nullptr},
        {"redirect", KPServerResponse{302, "{}", "application/json"}, false, "status 302"},
        {"server error", KPServerResponse{503, "{}", "application/json"}, false, "status 503"},
        {"empty body", KPServerResponse{200, "", "application/json"}, false, "not JSON"},
        {"html", KPServerResponse{200, "<html></html>", "application/json"}, false, "not JSON"},
        {"JSON body sent as text/html", KPServerResponse{200, "{}", "text/html"}, false, "content type \"text/html\""},
        {"no content type", KPServerResponse{200, "{}", ""}, false, "content type"},
        {"text/json", KPServerResponse{200, "{}", "text/json"}, true, nullptr},
        {"text/javascript with a charset", KPServerResponse{200, "{}", "text/javascript; charset=utf-8"}, true, nullptr},
        {"type in capitals", KPServerResponse{200, "{}", "Application/JSON"}, true, nullptr},
        {"a JSON-like type", KPServerResponse{200, "{}", "application/jsonp"}, false, "content type"},
        {"no answer", std::nullopt, false, nullptr},
        {"as large as an answer may be", KPServerResponse{200, jsonOfSize(kMaxServerReplyBytes), "application/json"}, true, nullptr},
        {"larger", KPServerResponse{200, jsonOfSize(kMaxServerReplyBytes + 1), "application/json"}, false, "more than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so a message from one case cannot satisfy the next. A
        // null logged entry skips the log check, as for the missing reply.
        plat::LogCapture log;
        EXPECT_EQ(decodeServerReply(c.response, "test server").has_value(), c.decodes);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
            EXPECT_TRUE(log.contains("test server"));
        }
    }
}

}  // namespace
}  // namespace zel::test
