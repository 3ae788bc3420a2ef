// Who may use a host, and what is said where nobody can.

#include <nlohmann/json.hpp>

#include "client/HostAddress.h"
#include "tests/cli/Posix/HostFixture.h"

namespace {

using test::EnvironmentChange;
using test::ProgramResult;
using testing::AllOf;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class HostLoginTest : public test::HostFixture {
 protected:
  [[nodiscard]] ProgramResult jobsWith(const std::string& user, const std::string& password) const {
    std::vector<EnvironmentChange> changes = environment();
    changes.push_back({"QUORVEL_PASSWORD", password});
    return runProgram(test::programBeside("quorvel"), onHost({"jobs", "--json"}, user), changes);
  }
};

TEST_F(HostLoginTest, TakesThePasswordFromTheEnvironmentOrAFile) {
  startHostWithUsers();
  EXPECT_EQ(jobsWith("admin", "secret").output, "[]\n");
  EXPECT_THAT(runJson(onHost({"jobs", "--password-file", passwordFile("secret")}, "admin")),
              IsEmpty());
}

TEST_F(HostLoginTest, SaysThatAPasswordIsWrong) {
  startHostWithUsers();
  const ProgramResult result = jobsWith("admin", "wrong");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.errors, "quorvel: " + address() +
                               " refused the login of admin; check the name and the password\n");
  expectFailure(onHost({"jobs"}), HasSubstr("wants a login"));
}

TEST_F(HostLoginTest, LetsAReaderLookOnly) {
  addPxeAdapter("0000:03:00");
  startHostWithUsers();
  const std::string file = passwordFile("secret");
  EXPECT_EQ(run(onHost({"adapters", "--password-file", file}, "reader")).exitStatus, 0);
  expectFailure(
      onHost({"update", "0000:03:00", writeRom("new.rom", {pxe(3)}), "--password-file", file},
             "reader"),
      HasSubstr("CIM_ERR_ACCESS_DENIED"));
}

TEST_F(HostLoginTest, GoesOverHttpsToAHostThatACertificateVouchesFor) {
  startHostWithUsers(makeCertificate(), "https");
  const std::string file = passwordFile("secret");
  const Arguments arguments = onHost({"jobs", "--password-file", file}, "admin");
  expectFailure(arguments, HasSubstr("certificate"));
  Arguments trusting = arguments;
  trusting.insert(trusting.end(), {"--cacert", path("certificate.pem").string()});
  EXPECT_THAT(runJson(trusting), IsEmpty());
}

TEST_F(HostLoginTest, RefusesAPasswordInTheAddress) {
  expectUsageFault({"--host", "http://admin:secret@127.0.0.1", "jobs"},
                   AllOf(HasSubstr("list of processes"), Not(HasSubstr("secret"))));
}

TEST_F(HostLoginTest, KeepsPasswordsOffAReadableNetwork) {
  expectUsageFault({"--host", "http://admin@192.0.2.1", "jobs"}, HasSubstr("use https"));
}

TEST_F(HostLoginTest, RefusesOptionsThatHaveNoMeaning) {
  for (const Arguments& arguments :
       {Arguments{"jobs", "--adapters", "x"}, {"jobs", "--config", "x"}}) {
    Arguments all = arguments;
    all.insert(all.begin(), {"--host", "http://127.0.0.1:1"});
    expectUsageFault(all, HasSubstr("does not go with --host"));
  }
  for (const char* option : {"--password-file", "--cacert", "--namespace"}) {
    for (const char* command : {"jobs", "adapters"}) {
      expectUsageFault({command, option, "x"}, HasSubstr("goes with --host alone"));
    }
  }
  expectUsageFault({"--host", "http://127.0.0.1:1", "adapters", "add", "--pci", "0000:03:00",
                    "--vendor", "1af4", "--device", "1041", "--rom", "x"},
                   HasSubstr("does not go with --host"));
}

TEST_F(HostLoginTest, GoesToTheServiceOfThisMachineWithoutAnAddress) {
  if (std::filesystem::exists(client::HostAddress::kDefaultSocket)) {
    GTEST_SKIP() << "a service runs on this machine";
  }
  for (const Arguments& arguments :
       {Arguments{"--host", "jobs"}, {"jobs", "--host"}, {"update", "--host", "0000:03:00", "x"}}) {
    expectFailure(arguments, HasSubstr("unix:/run/orvex/quorveld.sock"));
  }
}

TEST_F(HostLoginTest, SaysThatNobodyAnswers) {
  expectFailure({"--host", "http://127.0.0.1:1", "jobs"},
                AllOf(HasSubstr("127.0.0.1:1"), HasSubstr("refused the connection")));
  startHost();
  expectFailure(onHost({"jobs", "--namespace", "root/none"}),
                AllOf(HasSubstr("CIM_ERR_INVALID_NAMESPACE"), HasSubstr("--namespace")));
}

}  // namespace
