"""A throwaway self-signed certificate for the local test servers."""

from OpenSSL import crypto


def write_certificate(path):
    """Writes a certificate for 127.0.0.1 to path (the file a client trusts)
    and its key, followed by the certificate, to path + ".key"; returns the
    key file's name."""
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.get_subject().CN = "127.0.0.1"
    cert.set_serial_number(1)
    cert.gmtime_adj_notBefore(-3600)
    cert.gmtime_adj_notAfter(86400)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.add_extensions([
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
        crypto.X509Extension(b"subjectAltName", False, b"IP:127.0.0.1,DNS:localhost"),
    ])
    cert.sign(key, "sha256")
    pem = crypto.dump_certificate(crypto.FILETYPE_PEM, cert)
    with open(path, "wb") as f:
        f.write(pem)
    keyfile = path + ".key"
    with open(keyfile, "wb") as f:
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key) + pem)
    return keyfile
