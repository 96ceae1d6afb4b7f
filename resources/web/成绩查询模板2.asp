<%@ Language="VBScript" CodePage="65001" %>
<%
' 各科成绩查询 (cj2.asp): one student's subjects from table cj2.
'
' 学生岚溪簿 copies this page into each grade's folder "<年级>成绩查询" as
' cj2.asp, beside the database "#cj.asa" (an SQLite 3 file, text in UTF-8)
' holding table cj2: one row per student and subject with 班级, those of
' 学籍号, 考号, 姓名, 性别 the grade has, 科目, 成绩, 班级排名 and 年级排名.
' The ranks are those of the grade file's last save (0 = no rank).
'
' The server needs classic ASP and the SQLite3 ODBC driver. As in cj.asp the
' typed text is compared in script, never put into SQL, and all output is
' HTML-encoded.
Option Explicit
Response.CharSet = "utf-8"

Dim key : key = Trim(Request("q"))

Function Matches(rs, text)
  Dim f
  Matches = False
  For Each f In rs.Fields
    If f.Name = "学籍号" Or f.Name = "考号" Or f.Name = "姓名" Then
      If Trim(f.Value & "") = text Then Matches = True
    End If
  Next
End Function

Function Cell(rs, name)
  Cell = "<td>" & Server.HTMLEncode(rs(name).Value & "") & "</td>"
End Function
%>
<html><head><title>各科成绩查询</title></head>
<body>
<form method="get" action="cj2.asp">
  学籍号、考号或姓名: <input name="q" value="<%= Server.HTMLEncode(key) %>">
  <input type="submit" value="查询">
</form>
<%
If key <> "" Then
  Dim conn, rs, found
  Set conn = Server.CreateObject("ADODB.Connection")
  conn.Open "DRIVER={SQLite3 ODBC Driver};Database=" & Server.MapPath("#cj.asa")
  Set rs = conn.Execute("SELECT * FROM cj2")
  found = False
  Do Until rs.EOF
    If Matches(rs, key) Then
      If Not found Then
        Response.Write "<table border=1><tr><th>班级</th><th>科目</th><th>成绩</th><th>班级排名</th><th>年级排名</th></tr>"
        found = True
      End If
      Response.Write "<tr>" & Cell(rs, "班级") & Cell(rs, "科目") & Cell(rs, "成绩") & _
                     Cell(rs, "班级排名") & Cell(rs, "年级排名") & "</tr>"
    End If
    rs.MoveNext
  Loop
  If found Then
    Response.Write "</table>"
  Else
    Response.Write "<p>没有找到 " & Server.HTMLEncode(key) & " 的成绩。</p>"
  End If
  rs.Close
  conn.Close
End If
%>
<p><a href="cj.asp">返回成绩查询</a></p>
</body></html>
