#include <gmock/gmock.h>

#include "client/Fault.h"
#include "client/HostAddress.h"

namespace {

using client::HostAddress;
using client::parseHostAddress;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

std::string refusalOf(const std::string& text) {
  try {
    return "read as " + parseHostAddress(text).url();
  } catch (const client::Fault& fault) {
    EXPECT_EQ(fault.kind(), client::Fault::Kind::Usage) << text;
    return fault.what();
  }
}

TEST(HostAddress, HasSchemeUserHostAndPort) {
  const HostAddress address = parseHostAddress("https://admin@server1.example:5990");
  EXPECT_TRUE(address.isTls);
  EXPECT_EQ(address.user, "admin");
  EXPECT_EQ(address.host, "server1.example");
  EXPECT_EQ(address.port, 5990);
  EXPECT_EQ(address.url(), "https://server1.example:5990");
}

TEST(HostAddress, TakesThePortOfTheSchemeWhereThereIsNone) {
  EXPECT_EQ(parseHostAddress("http://lab").url(), "http://lab:5988");
  EXPECT_EQ(parseHostAddress("https://lab/").url(), "https://lab:5989");
  EXPECT_EQ(parseHostAddress("http://lab").user, "");
}

TEST(HostAddress, MayBeAnIpv6Address) {
  const HostAddress address = parseHostAddress("http://root@[fe80::1%eth0]:15988/");
  EXPECT_EQ(address.host, "fe80::1%eth0");
  EXPECT_EQ(address.port, 15988);
  EXPECT_EQ(address.url(), "http://[fe80::1%eth0]:15988");
}

TEST(HostAddress, MayBeTheLocalSocketOfThisMachine) {
  const HostAddress standard = parseHostAddress("unix:");
  EXPECT_EQ(standard.url(), "unix:/run/orvex/quorveld.sock");
  EXPECT_TRUE(standard.isLoopback());
  EXPECT_FALSE(standard.isLoginReadable());
  EXPECT_EQ(parseHostAddress("unix:/tmp/a b.sock").path, "/tmp/a b.sock");
  EXPECT_THAT(refusalOf("unix:a.sock"), HasSubstr("has a path that does not begin with a '/'"));
}

TEST(HostAddress, MayHaveEscapesInTheUser) {
  EXPECT_EQ(parseHostAddress("http://a%40b%20c@lab").user, "a@b c");
  EXPECT_EQ(parseHostAddress("http://a@b@lab").user, "a@b");
}

TEST(HostAddress, KnowsThisMachineByItsName) {
  for (const char* text : {"http://localhost", "http://127.0.0.1", "http://127.1.2.3",
                           "http://127.0.0.255", "http://[::1]"}) {
    EXPECT_TRUE(parseHostAddress(text).isLoopback()) << text;
  }
  for (const char* text :
       {"http://localhost.example", "http://128.0.0.1", "http://127.example", "http://[::2]",
        "http://127.0.0.1.example", "http://127.0.0.999", "http://127.0.0.256", "http://127.0.0",
        "http://127.0.0.", "http://127...1", "http://127.0.0.1.1", "http://127.0.0.01",
        "http://127.0.0.-1"}) {
    EXPECT_FALSE(parseHostAddress(text).isLoopback()) << text;
  }
}

TEST(HostAddress, IsRefusedWhereItIsNone) {
  for (const char* text : {"lab:5988", "ftp://lab", "http://", "http://:5988", "http://lab:",
                           "http://lab:0", "http://lab:65536", "http://lab:59x", "http://lab/cimom",
                           "http://la b", "http://[::1", "http://[::1]x", "http://@lab",
                           "http://a%4@lab", "http://a%zz@lab", "http://lab\r\nX: y"}) {
    EXPECT_THAT(refusalOf(text), HasSubstr("write http://[USER@]HOST:PORT")) << text;
  }
}

TEST(HostAddress, IsRefusedWithAPasswordWhichIsNotShown) {
  EXPECT_THAT(refusalOf("https://admin:secret@lab:5989"),
              AllOf(HasSubstr("list of processes"), HasSubstr("--password-file"),
                    HasSubstr("QUORVEL_PASSWORD"), Not(HasSubstr("secret"))));
  EXPECT_THAT(refusalOf("admin:secret@lab"), Not(HasSubstr("secret")));
  EXPECT_THAT(refusalOf("http://a%3Ab@lab"), HasSubstr("':' in the name"));
}

}  // namespace
