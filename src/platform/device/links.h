#pragma once
// Opening things outside the game: a web page or store page in the browser, a mail in the mail
// application. Only http, https and mailto links are opened.
#include <string>

namespace mu {

class Links {
 public:
  virtual ~Links() = default;
  // Opens an http, https or mailto URL; false (with a warning) for anything else.
  virtual bool OpenUrl(const std::string& url) = 0;
  // Opens a new mail to `address` with the subject and body filled in.
  virtual bool OpenMail(const std::string& address, const std::string& subject, const std::string& body) = 0;
  // Collects finished helper processes.
  virtual void Update(double realDt) {}
};

}  // namespace mu
