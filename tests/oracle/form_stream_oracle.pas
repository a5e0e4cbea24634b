{ Runs the form-stream routines of Free Pascal's Classes unit on a file, as an
  independent reference for our own conversions.
  Usage: form_stream_oracle to-text|to-binary IN OUT }
program form_stream_oracle;

{$mode objfpc}{$H+}

uses
  Classes, SysUtils;

var
  Input, Output: TFileStream;
begin
  if ParamCount <> 3 then
  begin
    WriteLn(StdErr, 'usage: form_stream_oracle to-text|to-binary IN OUT');
    Halt(2);
  end;
  try
    Input := TFileStream.Create(ParamStr(2), fmOpenRead or fmShareDenyNone);
    try
      Output := TFileStream.Create(ParamStr(3), fmCreate);
      try
        if ParamStr(1) = 'to-text' then
          ObjectResourceToText(Input, Output)
        else
          ObjectTextToResource(Input, Output);
      finally
        Output.Free;
      end;
    finally
      Input.Free;
    end;
  except
    on E: Exception do
    begin
      WriteLn(StdErr, E.Message);
      Halt(1);
    end;
  end;
end.
