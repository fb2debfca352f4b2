// Certificates for the TLS tests, made with the openssl tool: a test
// authority with a server certificate for 127.0.0.1, a second authority with
// one for the same address, and a certificate of the first authority for
// another name.
#pragma once

#include <fstream>
#include <string>

#include "app/web/tests/test_process.h"

struct TestCertificates {
  std::string caFile;         // the first authority's certificate
  std::string serverCert, serverKey;        // 127.0.0.1 from the first authority
  std::string otherCaCert, otherCaKey;      // 127.0.0.1 from the second
  std::string otherNameCert, otherNameKey;  // another name from the first

  // Writes everything into dir. False when a step failed.
  bool Make(const std::string& dir) {
    caFile = dir + "/ca.pem";
    return MakeAuthority(dir + "/ca", "Ironwake Test Authority") &&
           MakeAuthority(dir + "/ca2", "Ironwake Other Authority") &&
           MakeLeaf(dir + "/server", dir + "/ca", "127.0.0.1", "IP:127.0.0.1", serverCert, serverKey) &&
           MakeLeaf(dir + "/other-ca", dir + "/ca2", "127.0.0.1", "IP:127.0.0.1", otherCaCert, otherCaKey) &&
           MakeLeaf(dir + "/other-name", dir + "/ca", "elsewhere.ironwake.invalid",
                    "DNS:elsewhere.ironwake.invalid", otherNameCert, otherNameKey);
  }

 private:
  static constexpr const char* kOpenssl = "/usr/bin/openssl";

  static bool MakeAuthority(const std::string& base, const std::string& name) {
    return RunProgram({kOpenssl, "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                       "-nodes", "-keyout", base + ".key", "-out", base + ".pem", "-days", "2", "-subj",
                       "/CN=" + name, "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                       "keyUsage=critical,keyCertSign,cRLSign"}) == 0;
  }

  static bool MakeLeaf(const std::string& base, const std::string& authority, const std::string& name,
                       const std::string& altName, std::string& cert, std::string& key) {
    cert = base + ".pem";
    key = base + ".key";
    {
      std::ofstream ext(base + ".ext");
      ext << "subjectAltName=" << altName << "\nbasicConstraints=CA:FALSE\n"
          << "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n";
    }
    return RunProgram({kOpenssl, "req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                       "-nodes", "-keyout", key, "-out", base + ".csr", "-subj", "/CN=" + name}) == 0 &&
           RunProgram({kOpenssl, "x509", "-req", "-in", base + ".csr", "-CA", authority + ".pem", "-CAkey",
                       authority + ".key", "-CAcreateserial", "-out", cert, "-days", "2", "-extfile",
                       base + ".ext"}) == 0;
  }
};
