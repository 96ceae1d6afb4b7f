<%@ Language="VBScript" CodePage="65001" %>
<%
' 成绩查询 (cj.asp): one student's row of table cj.
'
' 学生岚溪簿 copies this page into each grade's folder "<年级>成绩查询" as cj.asp,
' beside the database "#cj.asa" (an SQLite 3 file, text in UTF-8) holding
' table cj: 班级 and one column per field of the grade.
'
' The server needs classic ASP and the SQLite3 ODBC driver. The student is
' looked up by 学籍号, 考号 or 姓名, whichever of these columns the grade has.
' The typed text never reaches SQL: the page reads the table and compares in
' script, and everything shown is HTML-encoded.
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
%>
<html><head><title>成绩查询</title></head>
<body>
<form method="get" action="cj.asp">
  学籍号、考号或姓名: <input name="q" value="<%= Server.HTMLEncode(key) %>">
  <input type="submit" value="查询">
</form>
<%
If key <> "" Then
  Dim conn, rs, f, found
  Set conn = Server.CreateObject("ADODB.Connection")
  conn.Open "DRIVER={SQLite3 ODBC Driver};Database=" & Server.MapPath("#cj.asa")
  Set rs = conn.Execute("SELECT * FROM cj")
  found = False
  Do Until rs.EOF
    If Matches(rs, key) Then
      If Not found Then
        Response.Write "<table border=1><tr>"
        For Each f In rs.Fields
          Response.Write "<th>" & Server.HTMLEncode(f.Name) & "</th>"
        Next
        Response.Write "</tr>"
        found = True
      End If
      Response.Write "<tr>"
      For Each f In rs.Fields
        Response.Write "<td>" & Server.HTMLEncode(f.Value & "") & "</td>"
      Next
      Response.Write "</tr>"
    End If
    rs.MoveNext
  Loop
  If found Then
    Response.Write "</table><p><a href=""cj2.asp?q=" & Server.URLEncode(key) & """>各科成绩及排名</a></p>"
  Else
    Response.Write "<p>没有找到 " & Server.HTMLEncode(key) & " 的成绩。</p>"
  End If
  rs.Close
  conn.Close
End If
%>
</body></html>
