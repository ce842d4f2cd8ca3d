// SPDX-License-Identifier: GPL-3.0-or-later
#include "signin/SignInPage.h"

namespace {

// Kept small and plain: it is loaded over a crowded party Wi-Fi.
const char kHead[] = R"html(<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width,initial-scale=1,maximum-scale=1">
<meta name="referrer" content="no-referrer">
<title>签到</title>
<style>
*{box-sizing:border-box}
body{margin:0;min-height:100vh;font-family:system-ui,-apple-system,"PingFang SC","Noto Sans CJK SC","WenQuanYi Micro Hei",sans-serif;
background:linear-gradient(160deg,#b3121f,#e0442a);color:#222;display:flex;align-items:flex-start;justify-content:center}
.card{background:#fff;margin:8vh 16px 16px;padding:28px 22px 26px;border-radius:16px;width:100%;max-width:420px;
box-shadow:0 10px 30px rgba(0,0,0,.25)}
h1{font-size:22px;margin:0 0 6px;text-align:center;color:#b3121f;word-break:break-all}
p.sub{margin:0 0 22px;text-align:center;color:#666;font-size:15px}
label{display:block;font-size:15px;margin:14px 0 6px;color:#444}
input{width:100%;font-size:18px;padding:12px 12px;border:1px solid #ccc;border-radius:10px;outline:none}
input:focus{border-color:#e0442a;box-shadow:0 0 0 3px rgba(224,68,42,.2)}
button{width:100%;margin-top:22px;font-size:19px;padding:13px;border:0;border-radius:10px;background:#d4231c;color:#fff}
button:disabled{background:#c9a09d}
#msg{margin-top:18px;font-size:17px;text-align:center;min-height:1.4em;word-break:break-all}
.ok{color:#1a7f37;font-size:20px!important;font-weight:bold}
.bad{color:#b3121f}
</style></head><body><div class="card">
)html";

// The page tail closes the card and holds the script. The script finds the form, button and
// message by the ids "f", "b" and "msg" that Html writes, so those ids must stay in step. It sends
// every named field URL-encoded to the page path with trailing slashes removed plus "/signin"; for
// example, "/tok/" becomes "/tok/signin", which the service routes to the sign-in handler. If ok
// or present is true, the form is hidden. Otherwise the button is enabled again so the guest can
// retry.
const char kScript[] = R"html(<div id="msg" role="status"></div></div>
<script>
(function(){
var f=document.getElementById('f'),b=document.getElementById('b'),m=document.getElementById('msg');
function show(t,ok){m.textContent=t;m.className=ok?'ok':'bad';}
f.addEventListener('submit',function(e){
e.preventDefault();
var p=new URLSearchParams();
for(var i=0;i<f.elements.length;i++){var el=f.elements[i];if(el.name){p.append(el.name,el.value);}}
b.disabled=true;show('正在签到…',false);m.className='';
var u=location.pathname.replace(/\/+$/,'')+'/signin';
fetch(u,{method:'POST',body:p,cache:'no-store',credentials:'omit'}).then(function(r){return r.json();})
.then(function(j){var done=!!(j.ok||j.present);show(j.message||'签到失败，请重试',done);if(done){f.style.display='none';}else{b.disabled=false;}})
.catch(function(){show('网络连接失败，请重试',false);b.disabled=false;});
});
})();
</script></body></html>
)html";

} // namespace

namespace SignInPage {

// The page is put together as head, escaped title, form fields and script tail. An empty title
// becomes "欢迎光临". The name field's maxlength comes from SignInRules::kMaxName, so the browser
// limit matches the field limit of the server.
QByteArray Html(const QString& title, TSignInMode mode)
{
    QString body;
    body += QStringLiteral("<h1>") + SignInRules::HtmlEscape(title.isEmpty() ? QStringLiteral("欢迎光临") : title)
        + QStringLiteral("</h1><p class=\"sub\">请输入信息完成签到，签到后即可参与抽奖</p>\n");
    body +=
        QStringLiteral("<form id=\"f\" autocomplete=\"off\">\n"
                       "<label for=\"name\">姓名</label>"
                       "<input id=\"name\" name=\"name\" maxlength=\"%1\" required placeholder=\"请输入您的姓名\">\n")
            .arg(SignInRules::kMaxName);
    // smName adds no extra field. smPhone adds a four-character code whose pattern also accepts
    // full-width digits, which Normalize later turns into ASCII. smOpen adds an optional remark
    // limited to kMaxRemark.
    if (mode == TSignInMode::smPhone) {
        body += QStringLiteral("<label for=\"code\">手机号码后四位</label>"
                               "<input id=\"code\" name=\"code\" maxlength=\"4\" inputmode=\"numeric\" "
                               "pattern=\"[0-9０-９]{4}\" required placeholder=\"例如 1234\">\n");
    } else if (mode == TSignInMode::smOpen) {
        body += QStringLiteral("<label for=\"remark\">备注（选填）</label>"
                               "<input id=\"remark\" name=\"remark\" maxlength=\"%1\" placeholder=\"部门等\">\n")
                    .arg(SignInRules::kMaxRemark);
    }
    body += QStringLiteral("<button id=\"b\" type=\"submit\">签 到</button></form>\n");
    // The body is encoded to UTF-8, matching the charset declared in kHead. The three parts are
    // joined as raw bytes.
    return QByteArray(kHead) + body.toUtf8() + QByteArray(kScript);
}

} // namespace SignInPage
