// The mail library: a mail is handed over whole, and sent when the call returns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tallowin::platform {

/// What a sending is given. All texts are UTF-8.
struct SmtpMail {
  /// The mail server: a host, host:port, or an address of the form smtp://user:password@host:port
  /// or smtps://... . Without a port it is the one that the protocol is known for.
  std::string szDomainName;
  /// An address, or a name with the address in angle brackets: "A name <address>". Names are any
  /// text, in quotes if there are commas in it; addresses are ASCII.
  std::string szFrom;
  /// One or more of the same, joined by ", ".
  std::string szTo;
  std::string szSubject;
  /// Line ends of any kind; they go out as CR LF.
  std::string szMessage;
};

/// Every sending is one bracket of SmtpInit, one SmtpSendMail and one SmtpRelease.
class Smtp {
 public:
  virtual ~Smtp() = default;

  /// `form` is the name of the form that sends. Has no result: where nothing can be sent,
  /// SmtpSendMail tells so.
  virtual void SmtpInit(std::string_view form) = 0;

  /// Returns when the sending is over, be it well or not, and at most 30 seconds later; no event is
  /// delivered meanwhile. 0 if the server has taken the mail for every recipient, otherwise a code
  /// of this host's own. A server, an address or a subject that contains a line end or another
  /// control character is a failure, found before anything is sent. A connection is encrypted where
  /// the server offers it, and one whose certificate is not good is a failure. A server that offers
  /// no encryption gets the mail in the clear, unless its address is an smtps:// one or has a user:
  /// a password never goes in the clear.
  virtual std::int16_t SmtpSendMail(const SmtpMail& mail) = 0;

  virtual void SmtpRelease() = 0;
};

}  // namespace tallowin::platform
