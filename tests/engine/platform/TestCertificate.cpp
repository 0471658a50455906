// Test certificates through the OpenSSL 3 API: P-256 keys, X.509 v3 with the extensions a TLS
// client checks (basic constraints, key usage, key identifiers, subject alternative name).
#include "engine/platform/TestCertificate.h"

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace engine::testing {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

// Builds a throwaway certificate authority and a server certificate signed by it, both returned as
// PEM text. Each gets a new P-256 key, and one routine fills in either kind, depending on whether
// an issuer is given. The authority has to come first, because its name and key go into the server
// certificate. OpenSSL failures are turned into exceptions, and owning pointers free the keys,
// certificates and buffers on the way out.
void Check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("test certificate: ") + what + " failed");
    }
}

Key NewKey() {
    Key key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    Check(key != nullptr, "key generation");
    return key;
}

void AddExtension(X509* certificate, X509V3_CTX& context, int nid, const char* value) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    Check(extension != nullptr, "an extension");
    const int added = X509_add_ext(certificate, extension, -1);
    // X509_add_ext stores a copy, so the extension is freed here in both cases, before the check
    // can throw.
    X509_EXTENSION_free(extension);
    Check(added == 1, "adding an extension");
}

// `issuer` null: self-signed authority.
Certificate MakeCertificate(EVP_PKEY* key, const std::string& commonName, X509* issuer,
                            EVP_PKEY* issuerKey) {
    Certificate certificate(X509_new(), &X509_free);
    X509* x = certificate.get();
    Check(x != nullptr, "X509_new");
    // The version field counts from zero, so 2 means X.509 v3, which extensions require.
    Check(X509_set_version(x, 2) == 1, "version");
    unsigned char serial[8];
    Check(RAND_bytes(serial, sizeof serial) == 1, "serial");
    serial[0] &= 0x7f;  // positive
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    Check(number != nullptr && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(x)) != nullptr,
          "serial number");
    BN_free(number);
    // Starting an hour in the past keeps a small clock difference from making the certificate not
    // yet valid; with the day ahead it covers 25 hours.
    Check(X509_gmtime_adj(X509_getm_notBefore(x), -3600) != nullptr, "not before");
    Check(X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600) != nullptr, "not after");
    Check(X509_set_pubkey(x, key) == 1, "public key");
    // This points into the certificate, so entries added to it take effect at once and it must not
    // be freed.
    X509_NAME* name = X509_get_subject_name(x);
    Check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                     reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                                     -1, 0) == 1,
          "subject");
    // A self-signed certificate uses its own subject as issuer, so the subject has to be filled in
    // before this.
    Check(X509_set_issuer_name(x, issuer != nullptr ? X509_get_subject_name(issuer) : name) == 1,
          "issuer");

    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The key identifiers below are computed from the certificates named here, so the public key
    // must already be set.
    X509V3_set_ctx(&context, issuer != nullptr ? issuer : x, x, nullptr, nullptr, 0);
    if (issuer == nullptr) {
        AddExtension(x, context, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(x, context, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(x, context, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(x, context, NID_key_usage, "critical,digitalSignature,keyAgreement");
        AddExtension(x, context, NID_ext_key_usage, "serverAuth");
        // Clients connect by IP address, and that is matched against an IP entry here, not against
        // the common name.
        AddExtension(x, context, NID_subject_alt_name, "IP:127.0.0.1");
    }
    // Must precede the authority identifier: when self-signed, the issuer is this same
    // certificate, and its subject identifier is what gets copied.
    AddExtension(x, context, NID_subject_key_identifier, "hash");
    AddExtension(x, context, NID_authority_key_identifier, "keyid:always");
    // Signing comes last because the signature covers all fields set above. The call returns the
    // signature's size, or 0 on failure.
    Check(X509_sign(x, issuerKey != nullptr ? issuerKey : key, EVP_sha256()) > 0, "signing");
    return certificate;
}

std::string Text(BIO* bio) {
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, so the text is copied out while the BIO is
    // still alive.
    const long size = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(size));
}

TestCertificate ToPem(X509* certificate, EVP_PKEY* key) {
    Bio cert(BIO_new(BIO_s_mem()), &BIO_free);
    Bio priv(BIO_new(BIO_s_mem()), &BIO_free);
    Check(cert && priv, "BIO_new");
    Check(PEM_write_bio_X509(cert.get(), certificate) == 1, "certificate PEM");
    // No cipher is given, so the key is written unencrypted and loads without a passphrase.
    Check(PEM_write_bio_PrivateKey(priv.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "key PEM");
    return {Text(cert.get()), Text(priv.get())};
}

}  // namespace

TestPki MakeTestPki(const std::string& authorityName) {
    Key authorityKey = NewKey();
    Certificate authority = MakeCertificate(authorityKey.get(), authorityName, nullptr, nullptr);
    Key serverKey = NewKey();
    Certificate server =
        MakeCertificate(serverKey.get(), "127.0.0.1", authority.get(), authorityKey.get());
    return {ToPem(authority.get(), authorityKey.get()), ToPem(server.get(), serverKey.get())};
}

}  // namespace engine::testing
